/*
 * Follows a picture through a box bound to a graphic field: from the clipboard into the record,
 * from there to the database, and out again by cut(). SetUp opens a table with one item that has
 * no picture, so each test begins with an empty box. The second test offers a picture to a
 * read-only table and expects it to be turned down.
 */
#include "EngineFixture.h"

#include "widgets/DbImage.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

namespace {

class DbImageTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        def_.tableName = QStringLiteral("Bilder");
        def_.orderFields = {QStringLiteral("Varenr")};
        def_.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 10), TestField(QStringLiteral("Bilde"), FieldType::Graphic)};
        table = openTable(def_);
        addRecord(*table, {{"Varenr", "A1"}});
        source = std::make_unique<DataSource>();
        source->setDataSet(table.get());
        // The box has no parent widget, so this pointer owns it; TearDown resets it before the
        // source it is bound to.
        image = std::make_unique<DbImage>();
        image->setDataSource(source.get());
        image->setDataField(QStringLiteral("bilde"));
        image->resize(120, 90);
        image->show();
    }
    void TearDown() override
    {
        image.reset();
        source.reset();
        table.reset();
        EngineTest::TearDown();
    }
    static QImage red()
    {
        // Width and height differ, so a picture stored or scaled with its sides swapped would fail
        // the size checks.
        QImage i(4, 3, QImage::Format_RGB32);
        i.fill(Qt::red);
        return i;
    }

    TableDef def_;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<DbImage> image;
};

TEST_P(DbImageTest, PastedCopiedAndCutThroughTheClipboard)
{
    EXPECT_FALSE(image->hasPicture());
    EXPECT_FALSE(image->copy()) << "nothing to copy";
    QGuiApplication::clipboard()->setImage(red());
    ASSERT_TRUE(image->paste());
    EXPECT_EQ(table->state(), Table::State::Edit);
    ASSERT_TRUE(table->post()) << table->lastError().toStdString();
    {
        auto reader = newEngine();
        auto stored = openOn(*reader, def_);
        // The field's bytes must be an image format that Qt recognises by its content, and one
        // that keeps pure red exact, as the pixel is compared without tolerance.
        const QImage back = QImage::fromData(stored->fieldByName(QStringLiteral("Bilde"))->value().toBytes());
        EXPECT_EQ(back.size(), QSize(4, 3));
        EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
    }
    EXPECT_TRUE(image->hasPicture());
    image->setStretched(true);
    // Stretched, the 4 x 3 picture is shown at the size of the box's contents.
    EXPECT_EQ(image->pixmap().size(), image->contentsRect().size());

    // Once the clipboard is empty, a picture found there can only come from cut(). It must be 4 x
    // 3 again, the stored picture and not the stretched one.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(image->cut());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(4, 3));
    EXPECT_FALSE(image->hasPicture());
    EXPECT_TRUE(table->fieldByName(QStringLiteral("Bilde"))->isNull());
}

TEST_P(DbImageTest, NoPictureGoesIntoAReadOnlyTable)
{
    table->close();
    table->readOnly = true;
    ASSERT_TRUE(table->open());
    // A picture is ready on the clipboard, so an empty clipboard can't be the reason why paste()
    // fails.
    QGuiApplication::clipboard()->setImage(red());
    EXPECT_FALSE(image->canChange());
    EXPECT_FALSE(image->paste());
    EXPECT_EQ(table->state(), Table::State::Browse);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbImageTest, ::testing::ValuesIn(EngineBackends()),
                         [](const auto& info) { return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL"; });

} // namespace

#include "print/FilnavnAvTittel.h"

#include <gtest/gtest.h>

TEST(FilnavnAvTittel, TitlesBecomeReadableSafeNames)
{
    const struct {
        const char16_t* title;
        const char16_t* name;
    } cases[] = {
        {u"Varelager: Tindravik", u"Varelager - Tindravik"},
        {u"Vareuttak for prosjekt 5, utvalgt varenr.", u"Vareuttak for prosjekt 5, utvalgt varenr"},
        {u"Uttak (PROSJEKTNR=5)", u"Uttak (PROSJEKTNR=5)"},
        {u"a/b\\c*d", u"a_b_c_d"},               // inside a word: one mark, no space
        {u"Lager : Hus / Hytte", u"Lager - Hus - Hytte"}, // beside spaces: a dash, never "_ "
        {u"A: /B", u"A - B"},                    // runs that meet give one dash
        {u"../../etc/passwd", u"etc_passwd"},    // no folder, no leading dot
        {u"  Rør\t\"22\" mm?  ", u"Rør - 22 - mm"},
        {u"...", u"utskrift"},
        {u"", u"utskrift"},
    };
    for (const auto& c : cases) {
        const QString name = FilnavnAvTittel(QString::fromUtf16(c.title));
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << QString::fromUtf16(c.title).toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral("_ ")) || name.contains(QStringLiteral(" _")));
    }
    EXPECT_EQ(FilnavnAvTittel(QString(200, QLatin1Char('x'))).size(), 80);
}

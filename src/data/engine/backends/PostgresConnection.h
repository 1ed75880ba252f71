#pragma once
#include "data/engine/SqlConnection.h"

#include <QHash>
#include <QSqlDatabase>

typedef struct pg_conn PGconn;

// One connection to the database server, through the handle behind Qt SQL.
class PostgresConnection : public SqlConnection {
public:
    struct Address {
        QString database, host, user, password;
        int port = 5432;
    };
    ~PostgresConnection() override;
    static std::unique_ptr<PostgresConnection> open(const Address& a, QString* error);

    bool exec(const QString& sql, const std::vector<Value>& params, QString* error) override;
    bool query(const QString& sql, const std::vector<Value>& params,
               const std::function<bool(const RowReader&)>& onRow, QString* error) override;
    bool begin(QString* error) override;
    bool commit(QString* error) override;
    void rollback() override;

    // "?" placeholders as the server's "$1", "$2", ...
    static QString numberPlaceholders(const QString& sql);

protected:
    void applyRequestTimeout(int ms) override;

private:
    PostgresConnection() = default;
    QString connectionName_;
    PGconn* conn_ = nullptr;
    QHash<QString, QByteArray> prepared_; // SQL -> statement name
    bool inTransaction_ = false;
};

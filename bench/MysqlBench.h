#pragma once

namespace bench {
struct Run;
}

// The conversion of 10,000 items of the register into the MySQL table
// product (one insert per item, each committed on its own), in rows per
// second, against a plain loop that reads the same items through the base
// and sends the same inserts through the MariaDB C API (mysql_stmt_*).
// Needs a server: --mysql database@host:port [--mysql-user name]
// [--mysql-password text]; without it the case is skipped. It works in a
// database of its own there, dropped at the end.
void RunMysqlCases(const bench::Run& run);

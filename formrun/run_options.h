#pragma once

#include <QString>
#include <QStringList>

// The command line of zk_form:
//   zk_form run FORM.xml|--uid N (--db CONN | --server HOST:PORT --key KEY)
//               [--user ID --password PW] [--home DIR] [--steps FILE] [--trace FILE]
//               [--print-to DIR]
//   zk_form --help

namespace zk::formrun {

struct FormRunOptions {
    bool help = false;
    QString formFile; // a definition file, or
    QString uid;      // the stored form of this menu uid
    QString db;       // a direct session's connection string, or
    QString server;   // host:port of a zk_server
    QString key;
    QString user;
    QString password;
    QString home;
    QString steps;
    QString trace;
    QString printTo;

    // Set by the parser: empty when the line is good.
    QString error;
};

FormRunOptions ParseFormRunOptions(const QStringList& arguments);

// The server part of --server: host and port; false when it is no HOST:PORT.
bool SplitServer(const QString& server, QString& host, int& port);

QString UsageText();

} // namespace zk::formrun

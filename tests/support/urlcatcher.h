#pragma once

#include <QObject>
#include <QUrl>

#include <vector>

// Takes every address the desktop is asked to open (web pages, mail, files) in place of a
// browser, mail program or editor, so that no test ever starts a real program.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

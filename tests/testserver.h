/*
 * Serves loopback HTTP for the browser tests. Each accepted socket gets a readyRead hook that
 * feeds answer(). answer() gathers bytes per socket in m_pending until the headers end, logs the
 * path, and then either stays silent for a stalled path or writes one full response and closes.
 * Pages and stalled paths should be set before a browser asks for them, because every request is
 * looked up at the moment its headers are complete.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small web server on the loopback address for the browser tests: it serves
// the pages it is given, answers 404 to anything else, never answers the
// stalled paths, and records every path it is asked for.
class TestServer : public QObject
{
public:
    TestServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // The lambda captures the raw socket; the socket deletes itself once it
                // disconnects.
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 is implied, so the system picks a free port and address() reads it back
        // afterwards.
        m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

    void setPage(const QString &path, const QByteArray &body,
                 const QByteArray &type = "text/html; charset=utf-8")
    {
        m_pages.insert(path, { type, body });
    }
    void setStalled(const QString &path) { m_stalled << path; }

    // Paths with their queries, as asked, in order.
    QStringList requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    struct Page
    {
        QByteArray type;
        QByteArray body;
    };

    void answer(QTcpSocket *s)
    {
        // operator[] creates an empty buffer on the first chunk, so a request that arrives in
        // several reads builds up here.
        QByteArray &request = m_pending[s];
        request += s->readAll();
        // Only the headers are awaited; any request body is ignored.
        if (!request.contains("\r\n\r\n"))
            return;
        // For "GET /a.html?x=1 HTTP/1.1\r\n…", split(' ') gives the method, then "/a.html?x=1",
        // then the rest, so the path keeps its query; value(1) yields an empty path when there is
        // no space.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_pending.remove(s);
        m_requests << path;
        // A stalled socket is left open with no reply, so the client waits until it times out or
        // gives up.
        if (m_stalled.contains(path))
            return;
        const auto page = m_pages.constFind(path);
        const bool found = page != m_pages.constEnd();
        const QByteArray body =
                found ? page->body : QByteArray("<html><body>Not found</body></html>");
        // Content-Length and "Connection: close" let the client find the end of the body before
        // the server hangs up.
        s->write("HTTP/1.1 " + QByteArray(found ? "200 OK" : "404 Not Found")
                 + "\r\nContent-Type: " + (found ? page->type : QByteArray("text/html"))
                 + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QStringList m_stalled;
    QStringList m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

#pragma once

#include "Memo.h"
#include "VXEditor.h"
#include "messages.h"
#include "paths.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTextCursor>
#include <QtTest>

namespace TestEnv {

// A message the window gave, kept instead of shown.
struct Message
{
    Messages::Icon icon;
    QString caption;
    QString text;
};

// The main window as a member meets it: shown, active, its page editor with
// the keyboard. The test's init() opens it and its cleanup() closes it, so
// each test function has a window of its own and no settings file left by
// another.
class MainWindowFixture
{
protected:
    void openWindow()
    {
        m_messages.clear();
        Messages::setHandler(
                [this](Messages::Icon icon, const QString &caption, const QString &text) {
                    m_messages.append({ icon, caption, text });
                });
        m_form = new TForm1;
        m_page = m_form->pageEditor();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_page->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), m_page);
    }

    void closeWindow()
    {
        delete m_form;
        m_form = nullptr;
        m_page = nullptr;
        // The window wrote its settings as it closed; the next test starts afresh.
        QFile::remove(Paths::settingsFile());
        Messages::setHandler({});
        Messages::setChooser({});
    }

    QAction *action(const char *name) { return TestEnv::child<QAction>(m_form, name); }

    // The page holds text, selected from anchor to position.
    void setPage(const QString &text, int anchor, int position)
    {
        m_page->setText(text);
        QTextCursor c = m_page->textCursor();
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        m_page->setTextCursor(c);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &m : m_messages)
            texts << m.text;
        return texts;
    }

    TForm1 *m_form = nullptr;
    TMemo *m_page = nullptr;
    QList<Message> m_messages;
};

} // namespace TestEnv

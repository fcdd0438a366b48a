#pragma once

#include <QLabel>

// A hyperlink label: shows its caption as a link and opens its address with
// the user's browser when clicked.
class WebLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WebLabel(QWidget *parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_address;
};

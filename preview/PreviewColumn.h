#pragma once

#include <QObject>

class QSplitter;
class QWidget;

// The preview's column beside the page editor: shown or hidden at the width
// the member last gave it, which is kept while it is hidden or another tab shows.
class PreviewColumn : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinWidth = 120;

    // The pane is the splitter's second widget.
    PreviewColumn(QSplitter *splitter, QWidget *pane);

    void show(bool on);
    // The width it shows at; the kept one while hidden.
    int width() const;
    void setWidth(int width) { m_width = width; }

private:
    QSplitter *m_splitter;
    QWidget *m_pane;
    int m_width;
};

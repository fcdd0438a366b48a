/*
 * Keeps the preview pane's width in a splitter across hiding, showing and drags: a drag or a hide
 * stores the pane's width, and show() gives it back, bounded so that both sides keep at least
 * MinWidth.
 */
#include "PreviewColumn.h"

#include "PreviewPane.h"

#include <QSplitter>

PreviewColumn::PreviewColumn(QSplitter *splitter, QWidget *pane)
    : QObject(splitter), m_splitter(splitter), m_pane(pane), m_width(PreviewPane::DefaultWidth)
{
    // The editor, the first widget, takes every change of the window's width, so the pane keeps
    // its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The width the member drags to is kept, also while another tab is shown.
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_pane->isVisible())
            m_width = m_pane->width();
    });
}

void PreviewColumn::show(bool on)
{
    if (!on && m_pane->isVisible())
        m_width = m_pane->width();
    m_pane->setVisible(on);
    if (!on)
        return;
    const int total = m_splitter->width() - m_splitter->handleWidth();
    // For example, total 600 and a kept 500 give an upper bound of 480, so the pane gets 480 and
    // the editor 120; with total 200 both bounds are 120.
    const int width = qBound(MinWidth, m_width, qMax(MinWidth, total - MinWidth));
    m_splitter->setSizes({ total - width, width });
}

int PreviewColumn::width() const
{
    return m_pane->isVisible() ? m_pane->width() : m_width;
}

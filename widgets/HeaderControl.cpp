/*
 * A horizontal header over its own QStandardItemModel, whose columns carry only header texts.
 * setSections sets the column count and starting widths, and a sectionResized handler pulls any
 * section wider than its maxWidth back to it.
 */
#include "HeaderControl.h"

#include <QStandardItemModel>

HeaderControl::HeaderControl(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(false);
    setSectionsClickable(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Sections past the list are not bounded. resizeSection fires this signal again with size
        // equal to maxWidth, and that call passes the check, so it does not loop.
        if (section < m_sections.size() && size > m_sections[section].maxWidth)
            resizeSection(section, m_sections[section].maxWidth);
    });
}

void HeaderControl::setSections(const QList<Section> &sections)
{
    m_sections = sections;
    m_model->setColumnCount(int(sections.size()));
    for (int i = 0; i < sections.size(); ++i) {
        // Every column starts with a blank text.
        m_model->setHeaderData(i, Qt::Horizontal, QString());
        resizeSection(i, sections[i].width);
    }
}

QSize HeaderControl::minimumSizeHint() const
{
    return { QHeaderView::minimumSizeHint().width(), sizeHint().height() };
}

QString HeaderControl::sectionText(int section) const
{
    return m_model->headerData(section, Qt::Horizontal).toString();
}

void HeaderControl::setSectionText(int section, const QString &text)
{
    m_model->setHeaderData(section, Qt::Horizontal, text);
}

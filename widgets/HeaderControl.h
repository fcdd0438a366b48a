#pragma once

#include <QHeaderView>

class QStandardItemModel;

// A header control: a row of sections with texts and widths, each width kept
// within its own maximum.
class HeaderControl : public QHeaderView
{
    Q_OBJECT
public:
    explicit HeaderControl(QWidget *parent = nullptr);

    struct Section
    {
        int width;
        int maxWidth;
    };
    void setSections(const QList<Section> &sections);

    QString sectionText(int section) const;
    void setSectionText(int section, const QString &text);

    // One row of sections, never taller.
    QSize minimumSizeHint() const override;

private:
    QStandardItemModel *m_model;
    QList<Section> m_sections;
};

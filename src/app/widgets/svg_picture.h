#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace zarnex {

// An SVG drawn at the widget's size, sharp at any pixel density.
class SvgPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit SvgPicture(QWidget* parent = nullptr);
    QString picture() const { return m_path; }
    void setPicture(const QString& svgPath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QSvgRenderer* m_renderer = nullptr;
};

} // namespace zarnex

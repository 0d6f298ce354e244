#include "app/desktop/fast_start.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <fontconfig/fontconfig.h>

StartHelpers::StartHelpers() : fonts_([] { FcInit(); }) {}

StartHelpers::~StartHelpers() { waitForFonts(); }

void StartHelpers::waitForFonts()
{
    if (fonts_.joinable())
        fonts_.join();
}

namespace {

// An icon of the base style, asked for at its first use.
class StandardIconOnDemand : public QIconEngine {
public:
    StandardIconOnDemand(const QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style),
          which_(which),
          direction_(direction)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new StandardIconOnDemand(*this); }
    QString key() const override { return QStringLiteral("StandardIconOnDemand"); }

private:
    const QIcon &icon()
    {
        if (!loaded_) {
            QStyleOption option;
            option.direction = direction_;
            icon_ = style_->standardIcon(which_, &option);
            loaded_ = true;
        }
        return icon_;
    }

    const QStyle *style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    QIcon icon_;
    bool loaded_ = false;
};

class StyleWithIconsOnDemand : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        const Qt::LayoutDirection direction = option ? option->direction
            : widget                                 ? widget->layoutDirection()
                                                     : QGuiApplication::layoutDirection();
        return QIcon(new StandardIconOnDemand(baseStyle(), which, direction));
    }
};

}  // namespace

QStyle *styleWithIconsOnDemand() { return new StyleWithIconsOnDemand; }

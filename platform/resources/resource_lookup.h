#pragma once

// The seam through which the class layer finds its resources without knowing
// the language resource manager above it. One lookup is current for the whole
// process. Until someone installs another, the current lookup is the default:
// the program's own bundle, in English (1033) first, then its other languages.

#include "platform/resources/resource_data.h"

#include <QByteArray>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>

namespace Resources {

class ResourceLookup
{
public:
    virtual ~ResourceLookup();

    virtual std::optional<QString> string(uint32_t id) const = 0;
    virtual std::optional<Menu> menu(uint32_t id) const = 0;
    virtual std::optional<Dialog> dialog(uint32_t id) const = 0;
    virtual std::optional<Toolbar> toolbar(uint32_t id) const = 0;
    virtual std::optional<AcceleratorTable> accelerators(uint32_t id) const = 0;
    // type and name as numbers in decimal ("301", "128") or names ("NEW.QADB").
    virtual std::optional<QByteArray> custom(const QString& name, const QString& type) const = 0;

    // The string, or an empty one when no module has it (what string loading
    // in the class layer gives for a missing id).
    QString text(uint32_t id) const { return string(id).value_or(QString()); }
    std::optional<QByteArray> custom(const QString& name, uint16_t type) const
    {
        return custom(name, QString::number(type));
    }

    // The lookup in use; never null.
    static ResourceLookup& current();
    // Installs a lookup; nullptr restores the default. The caller keeps
    // ownership and must reset before destroying it.
    static void setCurrent(ResourceLookup* lookup);

    // Layout direction for the chosen language (right to left for Arabic and
    // Hebrew). The resource layer decides it; the class layer applies it to
    // the application through the handler it installs, which is also called
    // at once with the direction already decided.
    static Qt::LayoutDirection layoutDirection();
    static void setLayoutDirection(Qt::LayoutDirection direction);
    using LayoutDirectionHandler = std::function<void(Qt::LayoutDirection)>;
    static void setLayoutDirectionHandler(LayoutDirectionHandler handler);
};

} // namespace Resources

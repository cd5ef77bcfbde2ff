/*
 * Holds the process-wide resource lookup and layout direction. current() reads an atomic pointer
 * and falls back to a static default lookup that searches the program's own bundle one language at
 * a time. setCurrent swaps that pointer without locking. The direction and its handler share one
 * mutex-guarded record. Each setter copies what it needs under the lock and calls the handler only
 * after releasing it, so a handler may call back into these functions.
 */
#include "platform/resources/resource_lookup.h"

#include "platform/resources/resource_module.h"

#include <QMutex>

#include <atomic>

namespace Resources {

namespace {

constexpr uint16_t English = 1033;

// Before a language is chosen: the program's own bundle, English first, then
// the neutral language, then whatever other languages it holds.
class DefaultLookup final : public ResourceLookup
{
public:
    // Returns the first non-empty result of get over the language order. Example: a bundle holding
    // 0, 1031 and 1033 gives the order 1033, 0, 1031. English and the neutral language stay first
    // even when the bundle lacks them; get then just yields nothing for them. With no usable
    // program bundle the result is empty.
    template<typename F>
    auto first(F&& get) const -> decltype(get(std::declval<const ResourceModule&>(), uint16_t{}))
    {
        const std::shared_ptr<ResourceModule> module = ResourceModule::program();
        if (!module)
            return std::nullopt;
        QList<uint16_t> order{English, 0};
        for (uint16_t l : module->languages()) {
            if (!order.contains(l))
                order.append(l);
        }
        for (uint16_t l : order) {
            if (auto v = get(*module, l))
                return v;
        }
        return std::nullopt;
    }

    std::optional<QString> string(uint32_t id) const override
    {
        return first([id](const ResourceModule& m, uint16_t l) { return m.string(l, id); });
    }
    std::optional<Menu> menu(uint32_t id) const override
    {
        return first([id](const ResourceModule& m, uint16_t l) { return m.menu(l, id); });
    }
    std::optional<Dialog> dialog(uint32_t id) const override
    {
        return first([id](const ResourceModule& m, uint16_t l) { return m.dialog(l, id); });
    }
    std::optional<Toolbar> toolbar(uint32_t id) const override
    {
        return first([id](const ResourceModule& m, uint16_t l) { return m.toolbar(l, id); });
    }
    std::optional<AcceleratorTable> accelerators(uint32_t id) const override
    {
        return first([id](const ResourceModule& m, uint16_t l) { return m.accelerators(l, id); });
    }
    std::optional<QByteArray> custom(const QString& name, const QString& type) const override
    {
        // The interface takes name then type, but the module takes type then name.
        return first([&](const ResourceModule& m, uint16_t l) { return m.custom(l, type, name); });
    }
};

DefaultLookup& defaultLookup()
{
    static DefaultLookup lookup;
    return lookup;
}

// Null selects the default lookup; the pointer is never owned here.
std::atomic<ResourceLookup*> currentLookup{nullptr};

struct Direction
{
    QMutex mutex;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    ResourceLookup::LayoutDirectionHandler handler;
};

Direction& direction()
{
    static Direction d;
    return d;
}

} // namespace

ResourceLookup::~ResourceLookup() = default;

ResourceLookup& ResourceLookup::current()
{
    ResourceLookup* lookup = currentLookup.load();
    return lookup ? *lookup : defaultLookup();
}

void ResourceLookup::setCurrent(ResourceLookup* lookup)
{
    currentLookup.store(lookup);
}

Qt::LayoutDirection ResourceLookup::layoutDirection()
{
    Direction& d = direction();
    QMutexLocker lock(&d.mutex);
    return d.direction;
}

void ResourceLookup::setLayoutDirection(Qt::LayoutDirection dir)
{
    Direction& d = direction();
    // The handler is copied while locked and run from that copy, so a concurrent
    // setLayoutDirectionHandler cannot replace it mid-call.
    LayoutDirectionHandler handler;
    {
        QMutexLocker lock(&d.mutex);
        d.direction = dir;
        handler = d.handler;
    }
    if (handler)
        handler(dir);
}

void ResourceLookup::setLayoutDirectionHandler(LayoutDirectionHandler handler)
{
    Direction& d = direction();
    Qt::LayoutDirection dir;
    {
        QMutexLocker lock(&d.mutex);
        d.handler = handler;
        dir = d.direction;
    }
    // Calling at once lets a direction decided before the handler existed still reach it.
    if (handler)
        handler(dir);
}

} // namespace Resources

// ctest-label: classlib
// The object guard: identity and life of a QObject without a cast, also
// while the object's base destructors still send its last events.
#include "platform/classlib/object_guard.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tells when its own destructor has run; the QLabel and QWidget parts live on a little.
class DyingLabel : public QLabel
{
public:
    explicit DyingLabel(QWidget* parent, bool* gone)
        : QLabel(parent)
        , m_gone(gone)
    {
    }
    ~DyingLabel() override { *m_gone = true; }

private:
    bool* m_gone;
};

// Records, for each event the label sends once it is no longer a DyingLabel,
// what the guard says about it.
class LastEvents : public QObject
{
public:
    LastEvents(const CObjectGuard<DyingLabel>& guard, const bool& gone)
        : m_guard(guard)
        , m_gone(gone)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_gone) {
            seen.push_back(event->type());
            recognised.push_back(m_guard.Is(watched));
            alive.push_back(bool(m_guard));
        }
        return false;
    }
    std::vector<QEvent::Type> seen;
    std::vector<bool> recognised;
    std::vector<bool> alive;

private:
    const CObjectGuard<DyingLabel>& m_guard;
    const bool& m_gone;
};

TEST(ObjectGuard, RecognisesAnObjectThroughItsDestructionAndForgetsItAfter)
{
    QWidget window;
    bool gone = false;
    auto* label = new DyingLabel(&window, &gone);
    CObjectGuard<DyingLabel> guard = label;
    LastEvents filter(guard, gone);
    label->installEventFilter(&filter);
    window.show();
    EXPECT_EQ(guard.get(), label);
    EXPECT_TRUE(guard.Is(label));
    EXPECT_FALSE(guard.Is(&window));
    EXPECT_FALSE(guard.Is(nullptr));

    delete label;
    // The widget part sent events after the label's own destructor: the
    // guard knew them as the guarded object's, without casting to it.
    ASSERT_FALSE(filter.seen.empty());
    EXPECT_EQ(filter.recognised, std::vector<bool>(filter.seen.size(), true));
    EXPECT_EQ(filter.alive, std::vector<bool>(filter.seen.size(), true));

    EXPECT_FALSE(bool(guard));
    EXPECT_EQ(guard.get(), nullptr);
    EXPECT_FALSE(guard.Is(&window));
}

// QObject is not the first base: the guarded pointer and its QObject differ.
struct Payload
{
    virtual ~Payload() = default;
    int value = 7;
};
class Mixed : public Payload, public QObject
{
};

TEST(ObjectGuard, ComparesAsQObjectsAndGivesBackTheTypedPointer)
{
    auto mixed = std::make_unique<Mixed>();
    CObjectGuard<Mixed> guard;
    EXPECT_FALSE(bool(guard));
    EXPECT_EQ(guard.get(), nullptr);
    guard = mixed.get();
    const QObject* asObject = mixed.get();
    EXPECT_TRUE(guard.Is(asObject));
    EXPECT_EQ(guard.get(), mixed.get());
    EXPECT_EQ(guard->value, 7);
    QObject other;
    EXPECT_FALSE(guard.Is(&other));
    mixed.reset();
    EXPECT_FALSE(bool(guard));
    EXPECT_FALSE(guard.Is(asObject));
}

} // namespace

/*
 * Shows a modeless busy dialog for as long as a CWaitAnimation lives. The constructor builds the
 * dialog from a set-up registered by template id, starts its animation or marquee, centres it over
 * the owner or the screen, disables the owner and handles pending events; the destructor undoes
 * these steps. The set-ups live in a process-wide hash that RegisterWaitTemplate fills and the
 * CAnimThreadDialog constructor reads, so a template must be registered before a dialog with its
 * id is made. Cancel only raises a flag, which the work polls through IsCancelRequested.
 */
#include "controls/widgets/wait_animation.h"

#include "framework/widgets/pump_messages.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <QMovie>
#include <QProgressBar>
#include <QScreen>

namespace {

QHash<uint32_t, WaitTemplateSetup>& Templates()
{
    // A function-local static, so the registry exists on first use whatever the order of static
    // initialisation.
    static QHash<uint32_t, WaitTemplateSetup> templates;
    return templates;
}

constexpr uint32_t kCancelId = 2;

// Plays an "AVI" resource: any animation Qt's movie reader understands.
void StartAnimation(QLabel* label, uint16_t animationId)
{
    const auto bytes = Resources::ResourceLookup::current().custom(QString::number(animationId), QStringLiteral("AVI"));
    if (!bytes)
        return;
    // The buffer and the movie are children of the label, so they live as long as the label that
    // shows them.
    auto* buffer = new QBuffer(label);
    buffer->setData(*bytes);
    buffer->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(buffer, QByteArray(), label);
    // Data the movie reader cannot decode leaves the label empty.
    if (!movie->isValid()) {
        delete movie;
        return;
    }
    label->setAlignment(Qt::AlignCenter);
    label->setMovie(movie);
    movie->start();
}

} // namespace

void RegisterWaitTemplate(uint32_t templateId, WaitTemplateSetup setup)
{
    Templates().insert(templateId, std::move(setup));
}

void RegisterAnimationWaitTemplate(uint32_t templateId)
{
    RegisterWaitTemplate(templateId, [](QDialog& dialog) {
        auto* layout = new QVBoxLayout(&dialog);
        auto* animation = new QLabel(&dialog);
        animation->setObjectName(CDialog::ObjectNameOf(CWaitAnimation::IDC_ANIMATION));
        layout->addWidget(animation);
        auto* text = new QLabel(&dialog);
        text->setObjectName(CDialog::ObjectNameOf(0xFFFF));
        layout->addWidget(text);
    });
}

CAnimThreadDialog::CAnimThreadDialog(uint32_t templateId)
    : CDialog(templateId, nullptr)
{
    // An unregistered id gives an empty std::function from value(), so the dialog then has no
    // controls.
    if (const auto setup = Templates().value(templateId))
        setup(*this);
    if (auto* cancel = Item<QAbstractButton>(kCancelId))
        connect(cancel, &QAbstractButton::clicked, this, &CAnimThreadDialog::OnCancel);
}

bool CAnimThreadDialog::HasCancelButton() const
{
    return Item<QAbstractButton>(kCancelId) != nullptr;
}

void CAnimThreadDialog::OnCancel()
{
    // The work decides when to stop; the dialog stays until it does.
    m_cancelRequested = true;
    if (auto* cancel = Item<QAbstractButton>(kCancelId))
        cancel->setEnabled(false);
}

CWaitAnimation::CWaitAnimation(uint32_t templateId, uint16_t animationId, QWidget* owner)
    : m_owner(owner)
{
    if (!m_owner && AfxGetApp())
        m_owner = AfxGetApp()->GetMainWnd();
    if (m_owner)
        m_owner->repaint(); // no stale areas behind the dialog

    m_dialog = new CAnimThreadDialog(templateId);
    CAnimThreadDialog& dialog = *m_dialog;
    dialog.setWindowFlag(Qt::WindowSystemMenuHint, false);
    dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Called by hand, because the dialog is shown with show() and not run through DoModal.
    dialog.OnInitDialog();
    if (animationId != 0) {
        if (auto* animation = dialog.Item<QLabel>(IDC_ANIMATION))
            StartAnimation(animation, animationId);
    } else if (auto* progress = dialog.Item<QProgressBar>(IDC_PROGRESS)) {
        progress->setValue(0);
        progress->setRange(0, 0); // marquee
    }
    if (dialog.windowTitle().isEmpty())
        dialog.setWindowTitle(AfxGetApp() ? AfxGetApp()->GetTitle() : QCoreApplication::applicationName());
    dialog.adjustSize();
    // Centred over the owner's whole top-level frame, or over the primary screen's available area
    // when there is no owner; with neither, the dialog keeps its position.
    const QRect over = m_owner ? m_owner->window()->frameGeometry()
                               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                   : QRect());
    if (over.isValid())
        dialog.move(over.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    dialog.show();
    dialog.repaint();
    // The wait cursor is set only when the dialog cannot be cancelled; the destructor restores it
    // only if it was set, so each override is undone exactly once.
    if (!dialog.HasCancelButton()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    if (m_owner) {
        // The earlier state is kept, so an owner that was already disabled, for example by an
        // outer busy dialog, stays disabled when this one ends.
        m_ownerWasEnabled = m_owner->isEnabled();
        m_owner->setEnabled(false);
    }
    PumpPendingMessages();
}

CWaitAnimation::~CWaitAnimation()
{
    if (m_owner && m_ownerWasEnabled)
        m_owner->setEnabled(true);
    // m_dialog is null when the dialog object is already gone, and then nothing is deleted.
    if (m_dialog) {
        m_dialog->hide();
        delete m_dialog.data();
    }
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
    // The owner's window comes back to the top; an outer busy dialog keeps
    // its own owner disabled.
    if (m_owner)
        m_owner->window()->raise();
    PumpPendingMessages();
}

bool CWaitAnimation::IsCancelRequested() const
{
    // False once the dialog is gone.
    return m_dialog && m_dialog->IsCancelRequested();
}

void CWaitAnimation::Pump()
{
    PumpPendingMessages();
}

/*
 * Builds page controls whose object names come from CDialog::ObjectNameOf of a dialog control id,
 * so a page's texts can be taken from its dialog resource, and turns a WizardMessage into a
 * message box. Say fills a WizardMessage and goes through Ask. AddEdit and AddCourseChoice place
 * their label through AddLabelled, which builds it with AddStatic.
 */
#include "editor/wizards/wizard_pages.h"

#include "controls/dialogs/wizard.h"
#include "framework/widgets/browse_edit.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace WizardPages {

int Ask(const WizardMessage& message)
{
    MessageBoxRequest request;
    // The prefix is joined after formatting, so the insertions never touch it.
    request.text = message.prefix + FormatMessageText(LoadResourceString(message.id), message.insertions);
    request.stringId = message.id;
    // Ok, which is zero, gets the exclamation icon; OkCancel and YesNo get the question icon.
    request.flags = message.buttons
                    | (message.buttons == WizardMessage::Ok ? MB_ICONEXCLAMATION : MB_ICONQUESTION);
    return ShowMessageBox(request);
}

int Say(uint32_t stringId, const QStringList& insertions, uint32_t buttons)
{
    WizardMessage message;
    message.id = stringId;
    message.insertions = insertions;
    message.buttons = buttons;
    return Ask(message);
}

QLabel* AddStatic(QWidget* page, QBoxLayout* layout, uint32_t id)
{
    auto* label = new QLabel(page);
    label->setObjectName(CDialog::ObjectNameOf(id));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

void AddLabelled(QWidget* page, QBoxLayout* layout, QWidget* control)
{
    QLabel* label = AddStatic(page, layout);
    // The label is added to the layout before the control, so it sits above it and takes its
    // keyboard focus.
    label->setBuddy(control);
    layout->addWidget(control);
}

QLineEdit* AddEdit(QWidget* page, QBoxLayout* layout, uint32_t id, bool labelled)
{
    auto* edit = new QLineEdit(page);
    edit->setObjectName(CDialog::ObjectNameOf(id));
    if (labelled)
        AddLabelled(page, layout, edit);
    else
        layout->addWidget(edit);
    return edit;
}

QButtonGroup* AddRadios(QWidget* page, QBoxLayout* layout, std::initializer_list<uint32_t> ids)
{
    auto* group = new QButtonGroup(page);
    // The ids only name the radios. Their group values count from 0 by position, so reordering the
    // ids changes which value each radio reports.
    int value = 0;
    for (uint32_t id : ids) {
        auto* radio = new QRadioButton(page);
        radio->setObjectName(CDialog::ObjectNameOf(id));
        group->addButton(radio, value++);
        layout->addWidget(radio);
    }
    return group;
}

void AddCourseChoice(QWidget* page, QBoxLayout* layout, bool labelledFile, QButtonGroup*& modes, QListWidget*& list,
                     CBrowseEdit*& file)
{
    // The second radio is added to the group by hand, with value 1, so that the list can sit
    // between the two radios in the layout while both stay in one group.
    modes = AddRadios(page, layout, {351});
    list = new QListWidget(page);
    list->setObjectName(CDialog::ObjectNameOf(401));
    // With a stretch of 1, the list takes the page's spare height.
    layout->addWidget(list, 1);
    auto* other = new QRadioButton(page);
    other->setObjectName(CDialog::ObjectNameOf(352));
    modes->addButton(other, 1);
    layout->addWidget(other);
    file = new CBrowseEdit(page);
    file->setObjectName(CDialog::ObjectNameOf(151));
    file->setMinimumWidth(360);
    if (labelledFile)
        AddLabelled(page, layout, file);
    else
        layout->addWidget(file);
}

void PrepareSheet(CWizardSheet& sheet, uint32_t captionDialogId)
{
    constexpr uint32_t kWatermark = 16, kHeader = 17;
    sheet.InitWizard97(kWatermark, kHeader);
    // When the lookup finds no such dialog, the window title is left unchanged.
    if (const auto resource = Resources::ResourceLookup::current().dialog(captionDialogId))
        sheet.setWindowTitle(resource->caption);
    sheet.setMinimumWidth(640);
}

void BuildOuterPage(CWizardPage* page)
{
    page->HideHeader();
    page->HideHelpButton();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    // The statics go in as the title, then two unnamed paragraphs; this order decides which
    // resource text each one takes.
    AddStatic(page, layout, 101);
    layout->addSpacing(16);
    AddStatic(page, layout);
    layout->addSpacing(8);
    AddStatic(page, layout);
    // The trailing stretch keeps the texts at the top of the page.
    layout->addStretch(1);
}

} // namespace WizardPages

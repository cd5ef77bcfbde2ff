#pragma once

// What the pages of the course wizards share: the messages of the work
// without windows shown as message boxes, and the building blocks of a page
// whose texts come from its dialog resource.

#include "editor/wizards/wizard_message.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

class CWizardPage;
class CWizardSheet;
class QBoxLayout;
class CBrowseEdit;
class QButtonGroup;
class QListWidget;
class QLabel;
class QLineEdit;
class QWidget;

namespace WizardPages {

// Shows the message (its string with the insertions, after its prefix) and
// returns the button pressed.
int Ask(const WizardMessage& message);
// The same for a string id alone.
int Say(uint32_t stringId, const QStringList& insertions = {}, uint32_t buttons = WizardMessage::Ok);

// A static text of the page: control 101 (the title of an outer page) or one
// of the unnamed ones, which take the dialog resource's texts in order.
QLabel* AddStatic(QWidget* page, QBoxLayout* layout, uint32_t id = 0xFFFF);
// An unnamed label above the control, which it names.
void AddLabelled(QWidget* page, QBoxLayout* layout, QWidget* control);
QLineEdit* AddEdit(QWidget* page, QBoxLayout* layout, uint32_t id, bool labelled = true);
// Radio buttons with the ids, one below the other; their group numbers them
// from 0 in that order.
QButtonGroup* AddRadios(QWidget* page, QBoxLayout* layout, std::initializer_list<uint32_t> ids);
// The choice of a course: radio 351 over the registered courses' list 401,
// radio 352 over the file edit 151 (labelled or not). The group numbers
// the radios 0 and 1.
void AddCourseChoice(QWidget* page, QBoxLayout* layout, bool labelledFile, QButtonGroup*& modes, QListWidget*& list,
                     CBrowseEdit*& file);
// The wizard-97 look with the course wizards' pictures, the caption of the
// dialog resource and room for a header subtitle on one line.
void PrepareSheet(CWizardSheet& sheet, uint32_t captionDialogId);
// The welcome and ready pages: no header, the title and two paragraphs.
void BuildOuterPage(CWizardPage* page);

} // namespace WizardPages

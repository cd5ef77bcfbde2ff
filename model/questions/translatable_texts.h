#pragma once

// The parts of a question database that a translation changes, in the
// order of the word list. Writing the word list and translating walk them
// with the same visitor, so both always see the same texts.

#include "framework/xml/xml_dom.h"

#include <QString>

#include <functional>

class CDatabaseQA;
class CItemQA;

// For every item element in document order (the rows of "material" and
// "resources" lists are no items): a question (non-zero "type") is loaded
// and handed to onQuestion with its element; a type without a class is
// passed over; a group's "title" goes to onText. Then the text of every
// "feedback", of every "metadata/comment" and of every "material/item".
// onText gets the text and returns true when it changed it; the changed
// text is written back.
void VisitTranslatableTexts(const CDatabaseQA& database,
                            const std::function<void(CItemQA& question, const XmlNode& element)>& onQuestion,
                            const std::function<bool(QString& text)>& onText);

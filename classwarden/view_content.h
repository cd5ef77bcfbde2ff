#pragma once

// The Courses page (3) and the Exams page (4): the document's courses or
// exams as a grid (identifier, description, category, toolset, location),
// with New, Delete and Insert Copy; the exams page also moves an exam up or
// down, as exams are stored in the order of the rows. Courses are stored in
// name order, and a second row with a course's identifier refuses the store.

#include "classwarden/list_page.h"

class CContentArray;

class CViewContent : public CListPage
{
    Q_OBJECT
public:
    CViewContent(bool exams, QWidget* parent = nullptr);
    ~CViewContent() override;

    bool IsExamsPage() const { return m_exams; }
    bool UpdateData(bool saveAndValidate = true) override;

    // IGridNotifier
    bool ValidateCellText(int row, int col, QString& text) override;

    void OnNew();
    void OnDelete();
    void OnInsertCopy();
    void OnMove(bool up);

private:
    CContentArray* List() const;
    void UpdateRowCommand(CCmdUI& ui) const;

    bool m_exams;
};

class CViewCourses : public CViewContent
{
    Q_OBJECT
public:
    explicit CViewCourses(QWidget* parent = nullptr) : CViewContent(false, parent) {}
};

class CViewExams : public CViewContent
{
    Q_OBJECT
public:
    explicit CViewExams(QWidget* parent = nullptr) : CViewContent(true, parent) {}
};

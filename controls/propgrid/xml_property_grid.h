#pragma once

// A property grid whose rows are described by XML "item" elements. The
// description says what the rows are and what they start with; the values
// reach the owner through the change notifier and never go back into the XML.

#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/xml/xml_dom.h"

#include <QStringList>

#include <vector>

class CXmlPropertyGrid : public CMFCPropertyGridCtrl
{
    Q_OBJECT
public:
    // References are followed to this depth at most.
    static constexpr int kMaxReferenceDepth = 16;

    explicit CXmlPropertyGrid(QWidget* parent = nullptr);

    // Loads the description from the custom resource (type 301); a missing
    // or broken resource shows the parser's error and leaves the grid
    // without a description.
    bool LoadDescription(const QString& resourceName);
    // Loads the description from a text (for descriptions that are not
    // resources); false without a message when it does not parse.
    bool LoadDescriptionText(const QString& text);
    // Loads the description from an XML file; a missing or broken file shows
    // the parser's error and leaves the grid without a description.
    bool LoadDescriptionFile(const QString& path);
    bool HasDescription() const { return !m_description.isNull(); }
    // The description: a document, or the node a program handed over.
    const XmlNode& GetDescription() const { return m_description; }

    bool BuildFromPath(const QString& path, bool append = false);
    // Takes the node (a document or an element of one, held by reference,
    // null for none) as the description and builds from the path in it, as
    // BuildFromPath does.
    bool BuildFromNode(const XmlNode& node, const QString& path, bool append = false);
    void LoadElement(const XmlNode& element);
    void ResetContent();
    void UpdateAllValues();
    const QString& GetCurrentPath() const { return m_strCurrentPath; }

    virtual CGridProperty* CreateCustomProperty(const XmlNode& item);
    CGridProperty* CreateProperty(const XmlNode& item);
    void LoadItems(CGridProperty* group, const XmlNode& node);
    QString ResolveText(const QString& text) const;

private:
    // Builds the items of one node list at top level.
    void BuildItems(const std::vector<XmlNode>& items);
    bool EnterReference(const QString& path);
    void LeaveReference();
    // The element "#" captions are looked up below.
    XmlElement DescriptionRoot() const;

    XmlNode m_description;
    QString m_strCurrentPath;
    // The reference paths being expanded on the current chain, to stop loops.
    QStringList m_referenceChain;
    int m_nReferenceDepth = 0;
};

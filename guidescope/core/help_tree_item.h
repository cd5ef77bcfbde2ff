#pragma once

// The rows of Guidescope's contents and index trees: touch-tree items that
// also carry the topic name and the page path of their topic.

#include "reporter/touchtree/touch_tree_model.h"

#include <QString>

class CBaseTreeItem : public CTouchTreeItem
{
public:
    QString m_topicName;
    QString m_pagePath;
};

// A contents row.
class CHelpTreeItem : public CBaseTreeItem
{
};

// An index row.
class CIndexItem : public CBaseTreeItem
{
};

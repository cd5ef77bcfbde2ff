#pragma once

// Converts the pictures a user file keeps in its storages ("pict..." streams
// written by the picture control of the course pages) into SVG text. A
// stream holds a kind and a flag, and for kind 256 with a flag an enhanced
// metafile (format 2: length and bytes) or a Windows metafile (format 1:
// two values, the length and the bytes). Only a picture the player draws
// whole is replaced; every other stream keeps its bytes and is named in
// the walker's list, as is a stream the store could not read or replace.

#include "userdata/storage_walker.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>
#include <vector>

struct PictViewProblem
{
    QString name;
    // The store's error when the stream could not be read or replaced;
    // empty when its picture cannot be converted.
    QString storeError;
};

class CStorageWalkerPictView : public CStorageWalker
{
public:
    // A picture whose stated length is above this is not read.
    static constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

    CStorageWalkerPictView() : CStorageWalker(StorageAccess::ReadWrite) {}

    // Streams whose names begin with "pict" without regard to case, in the
    // storage being walked.
    void OnStream(const QString& name) override;

    // The streams that were not converted, in the walk's order.
    const std::vector<PictViewProblem>& Problems() const { return m_problems; }
    int Converted() const { return m_converted; }

    // Why the SVG writer's template ("SvgTemplate.svg") cannot be loaded;
    // empty when it can.
    static QString TemplateError();
    // The SVG of a stored picture, read from the stream's start; nothing
    // when the stream holds no picture, or one that cannot be drawn whole.
    static std::optional<QString> ConvertPicture(QIODevice& stream);
    // The stream's new content: the text's length in bytes (32 bits) and
    // the text in UTF-16, without terminator.
    static QByteArray SvgStreamBytes(const QString& svg);

private:
    std::vector<PictViewProblem> m_problems;
    int m_converted = 0;
};

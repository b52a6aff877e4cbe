/*
 * Finds a cover image for an audio file and returns it as a file URL. CoverArtUrl first tries the
 * picture embedded in the tags, chosen by a reader that depends on the file extension, and stores
 * its bytes in the cache folder. When there is no such picture, no cache folder or the write
 * fails, it looks for an image beside the audio file. If that is missing too, the result is an
 * empty string.
 */
#include "startup/cover_art.h"

#include <attachedpictureframe.h>
#include <flacfile.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <vorbisfile.h>
#include <xiphcomment.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace tavo::startup {

namespace {

struct Picture {
    QByteArray data;
    QString mimeType;
};

// Makes a deep copy, so a Picture stays valid after the TagLib file that owned the bytes is
// closed. The explicit length keeps zero bytes inside the image.
QByteArray Bytes(const TagLib::ByteVector& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// A front cover returns at once; otherwise the first non-empty picture is the fallback. For icon,
// back cover, front cover the third wins; without it, the icon does.
Picture FromId3v2(TagLib::ID3v2::Tag* tag) {
    if (tag == nullptr)
        return {};
    Picture any;
    for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["APIC"]) {
        auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (apic == nullptr || apic->picture().isEmpty())
            continue;
        Picture picture{Bytes(apic->picture()), QString::fromStdString(apic->mimeType().to8Bit())};
        if (apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            return picture;
        if (any.data.isEmpty())
            any = picture;
    }
    return any;
}

// Follows the same choice as FromId3v2. It serves both FLAC and Ogg Vorbis, whose TagLib readers
// deliver the same picture type.
Picture FromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    Picture any;
    for (const TagLib::FLAC::Picture* flac : pictures) {
        if (flac->data().isEmpty())
            continue;
        Picture picture{Bytes(flac->data()), QString::fromStdString(flac->mimeType().to8Bit())};
        if (flac->type() == TagLib::FLAC::Picture::FrontCover)
            return picture;
        if (any.data.isEmpty())
            any = picture;
    }
    return any;
}

Picture EmbeddedPicture(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("mp3")) {
        // Passing false skips the audio properties, since only the tags are needed.
        TagLib::MPEG::File file(path.constData(), false);
        return file.isValid() ? FromId3v2(file.ID3v2Tag()) : Picture{};
    }
    if (suffix == QLatin1String("flac")) {
        TagLib::FLAC::File file(path.constData(), false);
        return file.isValid() ? FromFlacPictures(file.pictureList()) : Picture{};
    }
    if (suffix == QLatin1String("ogg")) {
        TagLib::Ogg::Vorbis::File file(path.constData(), false);
        return file.isValid() && file.tag() != nullptr ? FromFlacPictures(file.tag()->pictureList())
                                                       : Picture{};
    }
    if (suffix == QLatin1String("m4a") || suffix == QLatin1String("mp4")) {
        TagLib::MP4::File file(path.constData(), false);
        if (!file.isValid() || file.tag() == nullptr || !file.tag()->contains("covr"))
            return {};
        const TagLib::MP4::CoverArtList covers = file.tag()->item("covr").toCoverArtList();
        if (covers.isEmpty())
            return {};
        // This list carries no front cover marking, so the first entry is taken.
        const TagLib::MP4::CoverArt& cover = covers.front();
        return {Bytes(cover.data()), cover.format() == TagLib::MP4::CoverArt::PNG
                                         ? QStringLiteral("image/png")
                                         : QStringLiteral("image/jpeg")};
    }
    return {};
}

// The picture's file in the cache, written on its first use only.
QString CachedPicture(const Picture& picture, const QString& cacheFolder) {
    const QString extension = picture.mimeType.contains(QLatin1String("png"))
                                  ? QStringLiteral(".png")
                                  : QStringLiteral(".jpg");
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex());
    // Naming by content hash lets twelve tracks with the same image share one file, and an
    // existing file needs no rewrite.
    const QString target = cacheFolder + u'/' + name + extension;
    if (QFileInfo(target).isFile())
        return target;
    if (!QDir().mkpath(cacheFolder))
        return {};
    // QSaveFile puts the target in place only on commit, so a failed write leaves no partial image
    // for the isFile test above to accept later.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture.data) != picture.data.size() ||
        !file.commit())
        return {};
    return target;
}

}  // namespace

QString FolderCoverFile(const QString& fileName) {
    const QDir folder = QFileInfo(fileName).absoluteDir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Readable, QDir::Name);
    // The outer loop sets the priority: with "Folder.jpg" and "front.jpg" present, "Folder.jpg"
    // wins whatever the directory order.
    for (const char* wanted : {"cover.jpg", "folder.jpg", "front.jpg"}) {
        for (const QString& entry : entries) {
            if (entry.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
                return folder.absoluteFilePath(entry);
        }
    }
    return {};
}

QString CoverArtUrl(const QString& fileName, const QString& cacheFolder) {
    const Picture embedded = EmbeddedPicture(fileName);
    QString file;
    // With an empty cache folder the target would be "/" plus the name, in the file system root,
    // so embedded pictures are then passed over.
    if (!embedded.data.isEmpty() && !cacheFolder.isEmpty())
        file = CachedPicture(embedded, cacheFolder);
    if (file.isEmpty())
        file = FolderCoverFile(fileName);
    return file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString();
}

}  // namespace tavo::startup

/*
 * Writes the preview page into the preview folder, then copies its images there if the folder
 * needs them. A failure to make the folder or write the page ends the work with error set and path
 * already filled in; failed image copies are not reported.
 */
#include "previewfile.h"

#include "folders/folders.h"
#include "folders/makefolder.h"
#include "pagefile.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::output {

PreviewResult writePreview(const Folders &folders, const QString &fileName, const QByteArray &bytes,
    const QList<QByteArray> &images, bool createFolder)
{
    PreviewResult result;
    // The file name is appended directly, so previewFolder() must end with a separator.
    result.path = folders.previewFolder() + fileName;
    if (createFolder) {
        if (const QString problem = makeFolder(folders.previewFolder()); !problem.isEmpty()) {
            result.error = problem;
            return result;
        }
    }
    if (const QString error = writePageFile(result.path, bytes); !error.isEmpty()) {
        result.error = u"無法寫入預覽檔案：\n"_s + result.path + u'\n' + error;
        return result;
    }
    // A missing image only shows as a gap in the preview, as it would beside the catalogue.
    if (folders.previewNeedsImages())
        copyImages(folders.imagesFolder(), images, folders.previewFolder(), result.path);
    return result;
}

} // namespace vantelle::output

// The bitmap and logo operations of PrinterSession: pictures printed as GS v 0 bands, NV
// images (FS q, FS p, and the clear command 1D F9 4E 01), the downloaded image (GS *, GS /),
// and the image inventory 1D F9 4E 00 through which the library learns the printable width,
// the NV capacity and what the printer holds. Bytes: docs/printer-protocol.md.
// Results: 1 done, 0 communication failure, -1 the printer refused or lacks the image,
// -2 file not found, invalid argument or too large for the printer, -3 read error.
#include "PrinterSession.h"

#include "ImageJobs.h"
#include "PathArgument.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnholt {

using namespace varnholt::image;

namespace {

constexpr std::uint8_t kAckByte = 0x06;
constexpr std::uint8_t kInventoryMark = 0x4E;
// Used when the link cannot carry replies (a unidirectional parallel port): the NV capacity
// of the Varnholt printers.
constexpr std::uint32_t kDefaultNvCapacity = 256 * 1024;

bool validImageMode(int m) { return (m >= 0 && m <= 3) || (m >= 48 && m <= 51); }

} // namespace

// Stores the message as the last error and hands the code back unchanged, so each check can end
// with return imageFail(...). It sets no other state.
int PrinterSession::imageFail(int code, std::string message)
{
    m_lastError = std::move(message);
    return code;
}

// Sends 1D F9 4E 00 and reads an 8-byte head: the mark, the printable width in dots (16-bit
// little-endian), the NV capacity (32-bit little-endian) and a count of NV images. Then it reads
// count 4-byte entries (x and y, 16-bit little-endian each) and two bytes for the downloaded
// image's x and y. It gives nullopt when the session is not ready, a read fails, the mark differs
// or the width lies outside 64..4096.
std::optional<PrinterSession::ImageInventory> PrinterSession::imageInventory()
{
    if (!ready())
        return std::nullopt;
    ImageInventory inv;
    if (!repliesPossible()) {
        // No answers on this link: the paper width set by SetPaperWidth (72 mm printable on
        // 80 mm paper) and the printers' NV capacity; nothing is known about stored images.
        inv.printableDots = std::clamp((m_paperWidthMm - 8) * 8, 256, 576);
        inv.nvCapacity = kDefaultNvCapacity;
        // With 255 placeholder entries, printNvBitmap's count check passes for every number
        // 1..255. A downloaded-image size of -1 is not the 0 that printDlBitmap treats as empty,
        // so neither call is blocked on a link without replies.
        inv.nv.assign(255, {0, 0});
        inv.dlX = inv.dlY = -1;
        return inv;
    }
    const std::uint8_t query[] = {0x1D, 0xF9, 0x4E, 0x00};
    const auto call = request(query, sizeof query);
    std::uint8_t head[8] = {};
    if (!call || !readExact(head, sizeof head, *call))
        return std::nullopt;
    if (head[0] != kInventoryMark) {
        fail("Unexpected answer to the image inventory query");
        return std::nullopt;
    }
    inv.printableDots = head[1] | head[2] << 8;
    inv.nvCapacity = std::uint32_t(head[3]) | std::uint32_t(head[4]) << 8 | std::uint32_t(head[5]) << 16
        | std::uint32_t(head[6]) << 24;
    const int count = head[7];
    // The NV entries plus the two downloaded-image bytes; for example, 3 images need 14 more
    // bytes.
    std::vector<std::uint8_t> rest(std::size_t(count) * 4 + 2);
    if (!readExact(rest.data(), rest.size(), *call))
        return std::nullopt;
    // The reply is fully read before the width check, so a rejected width still leaves the
    // exchange finished.
    replyComplete();
    if (inv.printableDots < 64 || inv.printableDots > 4096) {
        fail("The printer reported a printable width of " + std::to_string(inv.printableDots) + " dots");
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i)
        inv.nv.emplace_back(rest[4 * i] | rest[4 * i + 1] << 8, rest[4 * i + 2] | rest[4 * i + 3] << 8);
    inv.dlX = rest[rest.size() - 2];
    inv.dlY = rest[rest.size() - 1];
    return inv;
}

int PrinterSession::selectDithering(int method)
{
    if (method != 0 && method != 1)
        return imageFail(kInvalid, "Unknown dithering method " + std::to_string(method) + " (0 Bayer, 1 Floyd-Steinberg)");
    m_dithering = method;
    return 1;
}

// Returns 0 rather than -2 for a missing, non-regular or unreadable file. An empty path gives 0
// without setting any message.
int PrinterSession::verifyFileExist(const char* path)
{
    if (!path || !*path)
        return 0;
    const std::string local = localPath(path);
    struct stat st{};
    if (::stat(local.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(local.c_str(), R_OK) != 0)
        return imageFail(0, local + " does not exist or cannot be read");
    return 1;
}

// The file is read before the inventory query, so a missing or unreadable file fails without any
// traffic to the printer. The printable width from the inventory bounds the rasterized picture,
// and an inventory failure returns 0 with the message imageInventory left.
int PrinterSession::loadPicture(const char* path, const Placement& placement, MonoImage& out)
{
    if (!path || !*path)
        return imageFail(kInvalid, "No file name given");
    std::vector<std::uint8_t> file;
    std::string why;
    if (const int r = readImageFile(localPath(path), file, why); r != kDone)
        return imageFail(r, why);
    const auto inventory = imageInventory();
    if (!inventory)
        return 0;
    if (const int r = rasterize(file, placement, inventory->printableDots, Dithering(m_dithering), out, why); r != kDone)
        return imageFail(r, why);
    return kDone;
}

// kind: 0 natural, 1 natural turned 90 degrees, 2 fit to the width, 3 percentages.
int PrinterSession::printPicture(const char* path, int kind, int rotation, int widthPercent, int heightPercent)
{
    Placement placement;
    placement.rotation = rotation;
    // Kinds 0 and 1 both map to Natural, as does any unknown value; the 90-degree turn comes only
    // through rotation.
    placement.kind = kind == 2 ? Placement::Kind::FitWidth : kind == 3 ? Placement::Kind::Percent : Placement::Kind::Natural;
    placement.widthPercent = widthPercent;
    placement.heightPercent = heightPercent;
    MonoImage picture;
    if (const int r = loadPicture(path, placement, picture); r != kDone)
        return r;
    std::vector<std::uint8_t> bytes;
    // One band header of 8 bytes for each started band, on top of the packed bits.
    bytes.reserve(picture.bits.size() + std::size_t(picture.height / kBandRows + 1) * 8);
    // Each band is at most kBandRows rows; the last one takes whatever rows remain.
    for (int row = 0; row < picture.height; row += kBandRows)
        appendRasterBand(bytes, picture, row, std::min(kBandRows, picture.height - row));
    return send(bytes.data(), bytes.size()) ? 1 : 0;
}

int PrinterSession::imprimeBitmap(const char* path, int landscape)
{
    if (landscape != 0 && landscape != 1)
        return imageFail(kInvalid, "Format must be 0 (portrait) or 1 (landscape)");
    return printPicture(path, 0, landscape ? 90 : 0, 100, 100);
}

int PrinterSession::imprimeBmpEspecial(const char* path, int widthPercent, int heightPercent, int rotation)
{
    // Only both values -1 select fit-to-width; a single -1 falls to the range check and is
    // rejected.
    if (widthPercent == -1 && heightPercent == -1)
        return printPicture(path, 2, rotation, 100, 100);
    if (widthPercent < 1 || widthPercent > 999 || heightPercent < 1 || heightPercent > 999)
        return imageFail(kInvalid, "Width and height must be 1..999 percent, or both -1 to fit the page");
    return printPicture(path, 3, rotation, widthPercent, heightPercent);
}

// Every file is read before the printer is asked anything, so one bad path sends nothing. Each
// image is rasterized at natural placement, turned into column data and appended to FS q n as x
// and y (little-endian) plus its bytes. The running total is checked against the reported NV
// capacity. On links with replies, a second inventory must then list exactly the same sizes in the
// same order.
int PrinterSession::defineNvBitmap(int count, const char* const* paths, int reserved)
{
    (void)reserved; // kept for the callers' sake (the utility passes 6); no meaning
    if (count < 1 || count > 255 || !paths)
        return imageFail(kInvalid, "NV image count must be 1..255 with as many paths");
    std::vector<std::vector<std::uint8_t>> files(static_cast<std::size_t>(count));
    std::string why;
    for (int i = 0; i < count; ++i) {
        if (!paths[i] || !*paths[i])
            return imageFail(kInvalid, "No file name given for NV image " + std::to_string(i + 1));
        if (const int r = readImageFile(localPath(paths[i]), files[std::size_t(i)], why); r != kDone)
            return imageFail(r, why);
    }
    const auto inventory = imageInventory();
    if (!inventory)
        return 0;
    std::vector<std::uint8_t> bytes = {0x1C, 0x71, std::uint8_t(count)};
    std::vector<std::pair<int, int>> sizes;
    std::uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        MonoImage logo;
        if (const int r = rasterize(files[std::size_t(i)], Placement{}, inventory->printableDots, Dithering(m_dithering), logo, why);
            r != kDone)
            return imageFail(r, "NV image " + std::to_string(i + 1) + ": " + why);
        int x = 0, y = 0;
        const std::vector<std::uint8_t> data = columnData(logo, x, y);
        if (x > kNvMaxX || y > kNvMaxY)
            return imageFail(kInvalid, "NV image " + std::to_string(i + 1) + " is " + std::to_string(logo.height)
                                           + " dots tall (at most " + std::to_string(kNvMaxY * 8) + ")");
        total += data.size();
        // The check is cumulative: with a 256 KiB capacity, two images of 150000 bytes each fail
        // on the second one.
        if (total > inventory->nvCapacity)
            return imageFail(kInvalid, "The NV images need more than the printer's " + std::to_string(inventory->nvCapacity)
                                           + " bytes of NV memory");
        bytes.insert(bytes.end(), {std::uint8_t(x & 0xFF), std::uint8_t(x >> 8), std::uint8_t(y & 0xFF), std::uint8_t(y >> 8)});
        bytes.insert(bytes.end(), data.begin(), data.end());
        sizes.emplace_back(x, y);
    }
    if (!send(bytes.data(), bytes.size()))
        return 0;
    // Without replies the store cannot be confirmed, so a completed send counts as success.
    if (!repliesPossible())
        return 1;
    // The printer answers the inventory after it has stored the images: it holds them now.
    const auto after = imageInventory();
    if (!after)
        return 0;
    // The whole list is compared, so a different count or any size that differs in x or y fails.
    if (after->nv != sizes)
        return imageFail(kExecution, "The printer did not store the NV images");
    return 1;
}

int PrinterSession::printNvBitmap(int n, int mode)
{
    if (n < 1 || n > 255 || !validImageMode(mode))
        return imageFail(kInvalid, "NV image number must be 1..255 and mode 0..3");
    const auto inventory = imageInventory();
    if (!inventory)
        return 0;
    if (std::size_t(n) > inventory->nv.size())
        return imageFail(kExecution, "The printer holds no NV image " + std::to_string(n));
    return sendFixed({0x1C, 0x70, std::uint8_t(n), std::uint8_t(mode)});
}

int PrinterSession::clearNvBitmaps()
{
    const std::uint8_t command[] = {0x1D, 0xF9, 0x4E, 0x01};
    // On a link without replies the clear is sent blind and counts as done once written.
    if (!repliesPossible())
        return send(command, sizeof command) ? 1 : 0;
    std::uint8_t reply = 0;
    const auto call = request(command, sizeof command);
    if (!call || !readExact(&reply, 1, *call))
        return 0;
    replyComplete();
    // Only the single acknowledge byte counts as success; any other byte is a failure.
    return reply == kAckByte ? 1 : fail("The printer did not clear its NV images");
}

// Goes through loadPicture, which checks the file and queries the inventory for the printable
// width. It converts the picture to 8-dot units of column data and sends GS * x y followed by the
// data. Where replies are possible, the printer's stored x and y are then compared with what was
// sent.
int PrinterSession::defineDlBitmap(const char* path)
{
    MonoImage logo;
    if (const int r = loadPicture(path, Placement{}, logo); r != kDone)
        return r;
    int x = 0, y = 0;
    const std::vector<std::uint8_t> data = columnData(logo, x, y);
    // x and y count units of 8 dots, and the data holds x * y * 8 bytes, so the product is limited
    // together with each side.
    if (x > kDownloadMaxX || y > kDownloadMaxY || x * y > kDownloadMaxXY)
        return imageFail(kInvalid, "The downloaded image is " + std::to_string(logo.width) + " x " + std::to_string(logo.height)
                                       + " dots; the printer holds at most " + std::to_string(kDownloadMaxXY * 8)
                                       + " bytes, at most " + std::to_string(kDownloadMaxY * 8) + " dots tall");
    std::vector<std::uint8_t> bytes = {0x1D, 0x2A, std::uint8_t(x), std::uint8_t(y)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (!send(bytes.data(), bytes.size()))
        return 0;
    if (!repliesPossible())
        return 1;
    const auto after = imageInventory();
    if (!after)
        return 0;
    if (after->dlX != x || after->dlY != y)
        return imageFail(kExecution, "The printer did not keep the downloaded image");
    return 1;
}

int PrinterSession::printDlBitmap(int mode)
{
    if (!validImageMode(mode))
        return imageFail(kInvalid, "Mode must be 0..3");
    const auto inventory = imageInventory();
    if (!inventory)
        return 0;
    // A width of 0 means nothing is held; the -1 reported on links without replies passes this
    // check.
    if (inventory->dlX == 0)
        return imageFail(kExecution, "The printer holds no downloaded image");
    return sendFixed({0x1D, 0x2F, std::uint8_t(mode)});
}

} // namespace varnholt

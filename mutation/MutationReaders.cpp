#include "pdf/PdfDocument.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfStream.h"
#include "pdf/colour/PdfColorSpace.h"
#include "pdf/fonts/PdfCMap.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFreeType.h"
#include "pdf/colour/PdfFunction.h"
#include "pdf/filters/PdfFilterChain.h"
#include "pdf/images/PdfImage.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfOutputDevice.h"
#include "pdf/render/PdfPageRender.h"
#include "imaging/LImage.h"
#include "testsupport/BuiltZlibLookup.h"
#include "testsupport/TempFilePath.h"
#include "mutation/MutationReaders.h"
#include "net/MailAccounts.h"
#include "net/DropboxStorage.h"
#include "net/GoogleDriveStorage.h"
#include "net/PhotoSharing.h"
#include "net/SmtpClient.h"

#include "codecs/BmpCodec.h"
#include "codecs/ExifMetadata.h"
#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "codecs/ImageFileCodecs.h"
#include "codecs/heif/HeifBoxes.h"
#include "codecs/heif/HeifDecoder.h"
#include "codecs/archives/SevenZip.h"
#include "codecs/archives/ZipArchives.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "codecs/raster/IcoCodec.h"
#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/PsdReader.h"
#include "codecs/raster/SunRasterCodec.h"
#include "codecs/raster/TgaCodec.h"
#include "codecs/raster/WbmpCodec.h"
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathData.h"
#include "codecs/svg/SvgReader.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/PlainText.h"
#include "docconvert/RtfReader.h"
#include "docconvert/RtfWriter.h"
#include "docconvert/compound/CompoundFile.h"
#include "docconvert/word97/WordReader.h"
#include "docconvert/word97/WordWriter.h"
#include "docconvert/wordperfect/WordPerfectReader.h"
#include "docconvert/docx/DocxReader.h"
#include "docconvert/odt/OdtReader.h"
#include "docconvert/html/CssStyleSheet.h"
#include "docconvert/html/HtmlReader.h"
#include "docconvert/html/HtmlWriter.h"
#include "docconvert/xps/XpsReader.h"
#include "document/drawing/DrawingRecords.h"
#include "document/render/RasterSwapFile.h"
#include "editor/clipboard/ClipboardStreams.h"
#include "document/paths/EditablePath.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "elements/LineElement.h"
#include "elements/brushes/AbrImport.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "elements/images/ImageElementKinds.h"
#include "setup/CompanionPrograms.h"
#include "setup/InstallData.h"
#include "setup/ComponentInstall.h"
#include "setup/ComponentLookupHook.h"
#include "targets/svgimport/SvgImport.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "trace/ImageTracing.h"
#include "targets/svgimport/SvgOwnDocument.h"
#include "foundation/files/FolderTree.h"
#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/files/LFile.h"
#include "foundation/files/TempNames.h"
#include "foundation/files/TextLines.h"
#include "foundation/markup/LJsonTree.h"
#include "document/project/Project.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/markup/LJsonValue.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/streams/BitReader.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/streams/Lzw.h"
#include "foundation/text/CsvFieldReader.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFixedText.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringArray.h"
#include "foundation/text/LStringMap.h"
#include "foundation/text/LStringWriter.h"
#include "foundation/text/LTextScanner.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/web/QueryString.h"
#include "foundation/web/UrlEncoding.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/interop/DibCodec.h"
#include "shell/recent/RecentFiles.h"
#include "text/elements/TextElementKinds.h"
#include "text/styled/Rtf.h"
#include "text/styled/StyledText.h"
#include "foundation/system/WindowUser.h"
#include "shell/CommandWindow.h"
#include "shell/InstanceHandOff.h"
#include "net/HttpClient.h"
#include "net/WebRequests.h"
#include "trace/denoise/NeuralNet.h"

#include "testsupport/BuiltComponents.h"
#include "testsupport/GuardedBytes.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The readers find the components the run registers through setup's look-up, as the program does.
static const bool kComponentLookupInstalled = (InstallSetupComponentLookupWithoutDownloads(), true);

namespace {

constexpr size_t kUnits260 = 260 * sizeof(wchar_t);

// The version server's answer to "/versions/components/<name>.txt", as the update reads it.
void ReadComponentVersion(const ReaderInput& input)
{
    double version = 0.0;
    ParseComponentVersionAnswer(input.text, version);
}

void ReadInstallPipeMessage(const ReaderInput& input)
{
    if (HANDLE process = OpenHandedOverProcess(input.bytes, input.size))
        CloseHandle(process);
}

// The install-data file's size list and check value decide what is read and written: the rows go into a
// scratch folder of the run, compared with no embedded digests.
void ReadInstallData(const ReaderInput& input)
{
    static wchar_t folder[MAX_PATH];
    if (!folder[0] && !CreateUniqueTempFolder(folder))
        return;
    HANDLE file = CreateFileW(input.path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LNullTaskContext task;
    const InstallTargets targets = {folder, folder};
    UnpackInstallData(file, targets, nullptr, task);
    CloseHandle(file);
}

void ReadXmlText(const ReaderInput& input)
{
    LXmlNode document;
    GuardedBytes error(kUnits260);
    document.Parse(input.wide, error.wide());
    LByteString written; // walks the whole tree that was read
    document.WriteCompact(written);
}

void ReadXmlFile(const ReaderInput& input)
{
    LXmlNode document;
    GuardedBytes error(kUnits260);
    document.LoadFromFile(input.path, error.wide());
}

void ReadJson(const ReaderInput& input)
{
    LJsonValue value;
    value.ParseUtf8(nullptr, input.text);
}

void ReadJsonUtf8(const ReaderInput& input)
{
    LJsonValueA value;
    value.ParseUtf8(nullptr, input.text);
}

// A small answer tree; the input is the path asked of it.
void ReadJsonTreePath(const ReaderInput& input)
{
    LJsonTree tree;
    LJsonTreeNode* entries = tree.AddNode();
    if (!entries)
        return;
    LJsonTree::SetNode(*entries, "entries", "");
    LJsonTree** slot = &entries->array;
    for (const char* name : {"a", "b", "c"}) {
        *slot = new LJsonTree;
        if (!*slot)
            return;
        LJsonTreeNode* node = (*slot)->AddNode();
        if (node)
            LJsonTree::SetNode(*node, "name", name);
        slot = &(*slot)->nextInArray;
    }
    LJsonTreeNode* user = tree.AddNode();
    if (!user)
        return;
    LJsonTree::SetNode(*user, "user", "");
    user->object = new LJsonTree;
    if (user->object && user->object->AddNode())
        LJsonTree::SetNode(*user->object->first, "id", "42");

    LByteString text;
    tree.GetText(input.text, text);
    LString wide;
    tree.GetTextW(input.text, wide);
    GuardedBytes buffer(kUnits260);
    tree.GetTextW(input.text, buffer.wide());
}

// Walks every chunk as the program's readers do: values read, containers entered.
void WalkChunks(ChunkReader& reader, ChunkCursor& cursor, int depth, GuardedBytes& buffer)
{
    for (; cursor.IsValid(); cursor.Next()) {
        ChunkHeader& header = cursor.Current();
        if (header.valueType == 0 && depth < 64) {
            ChunkCursor child;
            child.OpenChild(reader, header);
            WalkChunks(reader, child, depth + 1, buffer);
        } else if (header.valueType == 6) {
            LString text;
            if (header.tag & 1)
                header.ReadString(text);
            else
                header.ReadStringToBuffer(buffer.wide());
        } else if (header.valueType == 7) {
            GuardedBytes bytes(16);
            header.ReadBytes(bytes.data(), 16);
        } else {
            int32_t number;
            header.ReadInt(number);
        }
    }
}

void ReadChunkStream(const ReaderInput& input)
{
    LFileReadStream file;
    if (!file.Open(input.path))
        return;
    ChunkReader reader;
    if (!reader.Open(file, 21))
        return;
    GuardedBytes buffer(kUnits260);
    ChunkCursor top;
    top.OpenTop(reader);
    WalkChunks(reader, top, 0, buffer);
    reader.CheckEnd();
}

// The denoiser's model file, read into the network of the standard layers.
void ReadDenoiserModel(const ReaderInput& input)
{
    static NeuralNet* net = [] {
        NeuralNet* made = new NeuralNet;
        made->SetTileSize(30, 30);
        made->AddStandardLayers();
        return made;
    }();
    LNullTaskContext task;
    net->LoadFromFile(task, input.path);
}

void ReadLzw(const ReaderInput& input)
{
    for (int earlyChange : {1, 0}) {
        LzwParams params;
        params.earlyChange = earlyChange;
        LByteString output;
        size_t consumed = 0;
        DecodeLzw(params, nullptr, input.bytes, input.size, output, &consumed);
    }
}

void ReadBits(const ReaderInput& input)
{
    for (bool lsbFirst : {false, true}) {
        BitReader reader(input.bytes, input.size, lsbFirst);
        for (int i = 0; reader.ReadBits(1 + (i * 7) % 24) >= 0; ++i) {
        }
    }
}

void ReadUrlEncoded(const ReaderInput& input)
{
    GuardedBytes path(kUnits260);
    UrlDecodeToPath(path.wide(), input.wide);
    GuardedBytes fixed(100 * sizeof(wchar_t));
    LFixedTextW out(fixed.wide(), 100);
    UrlDecodeToBuffer(out, input.wide);
}

// A connection over a loopback pair whose far end has sent the input and closed: the readers take it as
// a server's answer. Inputs beyond what the socket buffers hold are cut. False when no pair could be made.
bool ConnectionFedWith(const ReaderInput& input, TlsConnection& connection)
{
    StartWinsock();
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(local);
    if (bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        closesocket(listener);
        return false;
    }
    SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
    const bool joined = connect(client, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0;
    SOCKET server = joined ? accept(listener, nullptr, nullptr) : INVALID_SOCKET;
    closesocket(listener);
    if (server == INVALID_SOCKET) {
        closesocket(client);
        return false;
    }
    u_long serverNonBlocking = 1;
    ioctlsocket(server, FIONBIO, &serverNonBlocking);
    size_t sent = 0;
    while (sent < input.size) {
        const size_t piece = input.size - sent < 65536 ? input.size - sent : 65536;
        const int took = send(server, reinterpret_cast<const char*>(input.bytes) + sent, static_cast<int>(piece), 0);
        if (took <= 0)
            break;
        sent += static_cast<size_t>(took);
    }
    shutdown(server, SD_SEND);
    closesocket(server);
    u_long nonBlocking = 1;
    ioctlsocket(client, FIONBIO, &nonBlocking);
    connection.AdoptSocket(client);
    return true;
}

// The HTTP answer reader on a server's answer.
void ReadHttpResponse(const ReaderInput& input)
{
    LNullTaskContext task;
    TlsConnection connection;
    if (!ConnectionFedWith(input, connection))
        return;
    int status = 0;
    LByteString response;
    ReadHttpAnswer(task, connection, status, &response);
}

// SMTP replies as the mail client reads them: the plain reply with its text, then the EHLO answer.
void ReadSmtpReplies(const ReaderInput& input)
{
    LNullTaskContext task;
    TlsConnection connection;
    if (!ConnectionFedWith(input, connection))
        return;
    int code = 0;
    GuardedBytes text(260);
    bool startTls = false;
    while (ReadSmtpReply(task, connection, code, reinterpret_cast<char*>(text.data())) == kNetDone &&
           ReadEhloReply(task, connection, startTls, code) == kNetDone) {
    }
}

// The photo-sharing service's answer to an upload, read from a loopback socket pair as the upload reads
// it, and the rsp XML (from its first "<") parsed on its own, so that XML reaches the parser even when a
// mutation has broken the HTTP head.
void ReadPhotoUploadAnswerBytes(const ReaderInput& input)
{
    LNullTaskContext task;
    {
        TlsConnection connection;
        if (ConnectionFedWith(input, connection)) {
            GuardedBytes page(8194 * sizeof(wchar_t));
            int result = 0;
            ReadPhotoUploadAnswer(result, task, connection, "www.example.com", L"123456@N01",
                                  reinterpret_cast<wchar_t*>(page.data()));
        }
    }
    const void* open = std::memchr(input.bytes, '<', input.size);
    if (!open)
        return;
    const size_t offset = static_cast<size_t>(static_cast<const uint8_t*>(open) - input.bytes);
    LString xml;
    xml.AssignUtf8(std::string(reinterpret_cast<const char*>(input.bytes) + offset, input.size - offset).c_str());
    GuardedBytes photoId(260 * sizeof(wchar_t));
    int errorCode = 0;
    ParsePhotoUploadAnswer(xml.Text(), reinterpret_cast<wchar_t*>(photoId.data()), errorCode);
    GuardedBytes text(260 * sizeof(wchar_t));
    PhotoUploadErrorText(errorCode, reinterpret_cast<wchar_t*>(text.data()));
}

// The "key=value&..." answers of the sign-in's token requests, read for the access answer's keys, and
// the same pairs as the browser's hand-back for the request token they name.
void ReadOAuthTokenAnswer(const ReaderInput& input)
{
    GuardedBytes token(260);
    GuardedBytes secret(260);
    GuardedBytes userId(260);
    const char* keys[] = {"oauth_token", "oauth_token_secret", "user_nsid"};
    char* const outputs[] = {reinterpret_cast<char*>(token.data()), reinterpret_cast<char*>(secret.data()),
                             reinterpret_cast<char*>(userId.data())};
    ParseTokenAnswer(input.text, keys, outputs, 3);
    LString handBack;
    handBack.AssignUtf8((std::string("flickrauth?") + input.text).c_str());
    GuardedBytes verifier(260);
    ParsePhotoSharingHandBack(handBack.Text(), outputs[0], reinterpret_cast<char*>(verifier.data()));
}

// The cloud services' listing and metadata answers, as each client's readers take them.
void ReadCloudJsonAnswer(const ReaderInput& input)
{
    LNullTaskContext task;
    LByteString answer;
    answer.AppendBytes(input.text, static_cast<uint32_t>(std::strlen(input.text)));
    GuardedBytes cursor(260 * sizeof(wchar_t));
    auto* cursorText = reinterpret_cast<wchar_t*>(cursor.data());
    for (bool shared : {false, true}) {
        LList entries;
        bool more = false;
        DropboxStorage::ReadListPage(task, answer, entries, shared, more, cursorText);
        entries.FreeAll();
    }
    LList members;
    DropboxStorage::ReadMembersPage(task, answer, members, cursorText);
    members.FreeAll();
    LList items;
    GoogleDriveStorage::ReadListing(task, answer, L"/folder", items);
    items.FreeAll();
    uint32_t count = 0;
    GoogleDriveStorage::ReadFolderAnswer(task, answer, count);
}

// The drive service's token answers, read by its small reader, every member looked up.
void ReadDriveTokenAnswer(const ReaderInput& input)
{
    TokenJsonObject object;
    object.Read(input.text);
    for (const char* name : {"access_token", "expires_in", "refresh_token", "scope", "token_type"})
        object.Text(name);
}

// The mail programs' account files: Thunderbird's profiles.ini and prefs.js, and a Windows Mail
// account's XML.
void ReadMailAccountFiles(const ReaderInput& input)
{
    GuardedBytes path(260 * sizeof(wchar_t));
    ReadThunderbirdProfilePath(input.text, reinterpret_cast<wchar_t*>(path.data()));
    GuardedBytes server(260 * sizeof(wchar_t));
    GuardedBytes address(260 * sizeof(wchar_t));
    ReadThunderbirdAccount(input.text, reinterpret_cast<wchar_t*>(server.data()),
                           reinterpret_cast<wchar_t*>(address.data()));
    LXmlNode document;
    wchar_t error[260];
    document.ParseUtf8(input.text, error);
    ReadWindowsMailAccount(document, reinterpret_cast<wchar_t*>(server.data()),
                           reinterpret_cast<wchar_t*>(address.data()));
}

// The URL splitters and the redirect resolution against a fixed base and against the input itself.
void ReadHttpUrl(const ReaderInput& input)
{
    GuardedBytes host(260);
    GuardedBytes path(1024);
    SplitHttpUrl(input.text, reinterpret_cast<char*>(host.data()), reinterpret_cast<char*>(path.data()), 1024);
    GuardedBytes scheme(260);
    GuardedBytes hostPart(260);
    GuardedBytes port(260);
    GuardedBytes rest(260);
    ParseUrlParts(input.text, reinterpret_cast<char*>(scheme.data()), reinterpret_cast<char*>(hostPart.data()),
                  reinterpret_cast<char*>(port.data()), reinterpret_cast<char*>(rest.data()));
    LByteString resolved;
    ResolveRedirectUrl(input.text, "http://h/a/b", resolved);
    ResolveRedirectUrl("../x/./y", input.text, resolved);
    ResolveRedirectUrl("/root", input.text, resolved);
}

void ReadQueryNarrow(const ReaderInput& input)
{
    LStringMap map;
    ParseQueryToMapA(map, input.text);
    LByteString name;
    LByteWriter nameWriter(name);
    DecodeQueryNameA(nameWriter, input.text);
    LByteString value;
    LByteWriter valueWriter(value);
    DecodeQueryValueA(valueWriter, input.text);
}

void ReadQueryWide(const ReaderInput& input)
{
    LStringMap map;
    ParseQueryToMapW(map, input.wide);
    LString name;
    LStringWriter nameWriter(name);
    DecodeQueryNameW(nameWriter, input.wide);
    LString value;
    LStringWriter valueWriter(value);
    DecodeQueryValueW(valueWriter, input.wide);
}

void ReadCsvFields(const ReaderInput& input)
{
    LCsvFieldReader reader(input.wide);
    while (reader.ReadField()) {
    }
}

// Every line reader in turn over the same file, each into a guarded buffer where it takes one. The
// readers take one byte per call, for small files only: the inputs stay within 4 KB.
void ReadTextLines(const ReaderInput& input)
{
    for (int form = 0; form < 4; ++form) {
        LFile file;
        if (!file.OpenRead(input.path))
            return;
        LByteString bytes;
        LString text;
        GuardedBytes raw(1040);
        GuardedBytes wide(kUnits260);
        for (int line = 0; line < 100000; ++line) {
            bool more = form == 0   ? ReadTextLineA(file, bytes)
                        : form == 1 ? ReadTextLineRawA(file, reinterpret_cast<char*>(raw.data()))
                        : form == 2 ? ReadTextLine(file, text)
                                    : ReadTextLineToBuffer(file, wide.wide());
            if (!more)
                break;
        }
    }
}

// The moves of the JSON tree reader and the web code over a text, in a fixed pattern.
void ReadWithTextScanner(const ReaderInput& input)
{
    LTextScanner scanner(input.text);
    GuardedBytes buffer(260);
    char* out = reinterpret_cast<char*>(buffer.data());
    LByteString token;
    for (int round = 0; round < 100000 && *scanner.cursor; ++round) {
        const char* before = scanner.cursor;
        switch (scanner.SkipWhitespace()) {
        case '"':
            scanner.Advance(1);
            scanner.ReadUntilChar('"', out);
            break;
        case '{':
        case '[':
            scanner.Advance(1);
            scanner.ReadUntilAny(",]}", out);
            break;
        case '<':
            scanner.SkipPast("<!--") ? scanner.ReadUntil("-->", out) : scanner.SkipPastChar('>');
            break;
        case '0':
        case '1':
        case '-':
            scanner.SkipValue();
            break;
        default:
            scanner.ReadToken(token);
            break;
        }
        if (scanner.cursor == before)
            scanner.Advance(1);
    }
}

void ReadBmpBytes(const ReaderInput& input)
{
    LMemoryReadStream stream;
    stream.SetMemory(input.bytes, input.size);
    LImage image;
    int32_t bits = 0;
    DecodeBmp(stream, image, bits, nullptr);
}

void ReadBmpFile(const ReaderInput& input)
{
    LFileReadStream stream;
    if (!stream.Open(input.path))
        return;
    LImage image;
    int32_t bits = 0;
    DecodeBmp(stream, image, bits, nullptr);
}

// The raster codecs of codecs/raster, from memory and from a file.
template <RasterDecoder decoder>
void ReadRasterBytes(const ReaderInput& input)
{
    LMemoryReadStream stream;
    stream.SetMemory(input.bytes, input.size);
    DibMemorySource source(stream);
    LImage image;
    int32_t bits = 0;
    decoder(source, image, bits, nullptr);
}

template <RasterDecoder decoder>
void ReadRasterFile(const ReaderInput& input)
{
    LFileReadStream stream;
    if (!stream.Open(input.path))
        return;
    DibFileSource source(stream);
    LImage image;
    int32_t bits = 0;
    decoder(source, image, bits, nullptr);
}

volatile uint32_t exifMutationSink = 0;

// The Exif tags of a TIFF file or of a JPEG's Exif segment, with their sub-IFDs.
void ReadExifFile(const ReaderInput& input)
{
    ExifTag* tags = ReadExifTags(input.path);
    uint32_t bytes = 0; // touches every value read
    for (const ExifTag* tag = tags; tag; tag = tag->next) {
        for (uint32_t i = 0; i < tag->data.size; ++i)
            bytes += tag->data.data[i];
        for (const ExifTag* sub = tag->subList; sub; sub = sub->next)
            bytes += sub->data.size ? sub->data.data[sub->data.size - 1] : 0;
    }
    FreeExifTagList(tags);
    exifMutationSink = bytes;
}

// A bare DIB, as the clipboard holds one: no file header, the pixels after the colour table.
void ReadDibBytes(const ReaderInput& input)
{
    LMemoryReadStream stream;
    stream.SetMemory(input.bytes, input.size);
    DibMemorySource source(stream);
    LImage image;
    DibDecodeRequest request;
    request.source = &source;
    request.target = &image;
    DecodeDib(request, nullptr);
}

// JPEG, PNG, GIF and TIFF through the GDI+ decoder, with the Exif orientation read from the stream.
void ReadWithGdiplus(const ReaderInput& input)
{
    static const bool installed = (InstallImageFileCodecs(), true);
    (void)installed;
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return;
    stream->SetMemory(input.bytes, input.size);
    LImage image;
    ImageDecodeJob job;
    job.InitJpeg(stream, &image);
    LNullTaskContext task;
    DecodeWithGdiplus(job, &task);
    stream->Release();
}

// A decoded picture traced as a vectorised image is (detail 50) and as Auto Trace does (shape mode).
void ReadTracePicture(const ReaderInput& input)
{
    static const bool installed = (InstallImageFileCodecs(), true);
    (void)installed;
    // Large mutated sizes are the decoder's business (its own entries); tracing them adds nothing the
    // small ones miss, so pictures whose header names more than 4 million pixels are not decoded.
    if (input.size >= 24) {
        auto big = [&](size_t at) {
            return (int64_t(input.bytes[at]) << 24) | (int64_t(input.bytes[at + 1]) << 16) |
                   (int64_t(input.bytes[at + 2]) << 8) | int64_t(input.bytes[at + 3]);
        };
        if (big(16) * big(20) > 4000000)
            return;
    }
    LImage picture;
    if (!LImage::LoadFromMemory(picture, input.bytes, input.size, kMemoryImagePng) || !picture.IsValid())
        return;
    if (int64_t(picture.format.width) * picture.format.height > 4000000)
        return;
    LNullTaskContext task;
    Element* chain = nullptr;
    TraceImageForElement(&task, picture, 50, chain);
    DeleteTracedElements(chain);
    LImage work;
    work.Create(0, picture.format.width, picture.format.height);
    if (!work.IsValid() ||
        LImage::CopyRect(picture, work, 0, 0, 0, 0, picture.format.width, picture.format.height) != 0)
        return;
    TraceRequest request;
    request.detail = -1;
    request.image = &work;
    Element* shapes = nullptr;
    TracePaths(task, request, work, shapes);
    DeleteTracedElements(shapes);
}

// JPEG 2000 and PGF through the dispatcher and this build's "jasper" and "libpgf3" components, which
// are registered in the prefix on first use.
void InstallComponentCodecs()
{
    static const bool installed =
            (InstallImageFileCodecs(), RegisterBuiltComponent(L"jasper"), RegisterBuiltComponent(L"libpgf3"), true);
    (void)installed;
}

template <int32_t code>
void ReadComponentCodecBytes(const ReaderInput& input)
{
    InstallComponentCodecs();
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return;
    stream->SetMemory(input.bytes, input.size);
    LImage image;
    ImageDecodeRequest request;
    request.InitMemory(stream, code, &image);
    LNullTaskContext task;
    DecodeImageStream(&task, request);
    stream->Release();
}

template <int32_t code>
void ReadComponentCodecFile(const ReaderInput& input)
{
    InstallComponentCodecs();
    LFileReadStream stream;
    if (!stream.Open(input.path))
        return;
    LImage image;
    ImageDecodeRequest request;
    request.InitFile(&stream, code, &image);
    LNullTaskContext task;
    DecodeImageStream(&task, request);
}

// Project files (.qvl) as the editor opens them, with every element kind the program installs at
// start-up (shapes and strokes, images, text and rich text); a document that reads is written back, so
// the writer runs over whatever values the reader accepted.
void ReadProjectFile(const ReaderInput& input)
{
    static const bool installed = (InstallImageFileCodecs(), InstallShapeElementKinds(), InstallImageElementKinds(),
                                   InstallTextElementKinds(), true);
    (void)installed;
    LNullTaskContext task;
    ProjectDocument* document = nullptr;
    if (OpenProjectFile(&task, input.path, &document) != 0)
        return;
    LBuffer written;
    SaveProjectFile(*document, &task, written);
    delete document;
}

// The editor's clipboard streams as Paste reads them from another program's block; elements and
// settings that read are written back, so the writers run over whatever the readers accepted.
void ReadClipboardElements(const ReaderInput& input)
{
    static const bool installed = (InstallShapeElementKinds(), true);
    (void)installed;
    Element* chain = ReadElementClipboardStream(input.bytes, input.size);
    std::vector<Element*> elements;
    for (Element* element = chain; element; element = element->next)
        elements.push_back(element);
    LBuffer written;
    if (!elements.empty())
        WriteElementClipboardStream(elements.data(), static_cast<uint32_t>(elements.size()), written);
    for (Element* element : elements)
        delete element;
}

void ReadClipboardEffects(const ReaderInput& input)
{
    ElementEffects effects;
    LBuffer written;
    if (ReadEffectsClipboardStream(input.bytes, input.size, effects))
        WriteEffectsClipboardStream(effects, written);
}

// Element records of a project file: top-level chunks 3, 4 and 5 of a stream are read into a
// rectangle, a rounded rectangle and a line, whose geometry, styled path and record are then used.
void ReadShapeElements(const ReaderInput& input)
{
    LFileReadStream file;
    if (!file.Open(input.path))
        return;
    ChunkReader reader;
    ChunkCursor top;
    if (!reader.Open(file, 21) || !top.OpenTop(reader))
        return;
    LNullTaskContext task;
    do {
        ChunkHeader& header = top.Current();
        Element* element = nullptr;
        if (header.tag == 3)
            element = new RectangleElement(RectangleProperties());
        else if (header.tag == 4)
            element = new RoundedRectangleElement(RectangleProperties());
        else if (header.tag == 5)
            element = new LineElement(LineProperties());
        if (!element)
            continue;
        int status = 0;
        element->Load(&status, &task, reader, header);
        LRectF bounds{};
        element->GetBounds(bounds);
        StyledPath styled;
        element->FillStyledPath(&styled);
        float width = 0;
        uint32_t colour = 0;
        delete element->ConvertToPath(640, 480, &width, &colour);
        LBuffer buffer;
        LMemoryWriteStream output;
        output.Attach(buffer);
        ChunkWriter writer;
        writer.Begin(output);
        element->Save(&status, &task, writer);
        writer.Finish();
        delete element;
    } while (top.Next());
}

// GDI+ started once for the readers that build GDI+ paths; never shut down during the run.
void StartGdiplusOnce()
{
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput startup;
        return Gdiplus::GdiplusStartup(&token, &startup, nullptr) == Gdiplus::Ok;
    }();
    (void)started;
}

// SVG path data, read into segments and collected as GDI+ figures.
// An .abr brush file read and its brushes turned into styles, as "Load Brush Pack" does.
void ReadAbrBrushes(const ReaderInput& input)
{
    LNullTaskContext task;
    AbrReader reader;
    if (ImportAbrFile(input.path, &task, reader) != 0)
        return;
    CustomBrushStyle* styles = nullptr;
    ConvertAbrBrushes(reader, &task, styles);
    FreeBrushStampList(styles);
}

void ReadSvgPath(const ReaderInput& input)
{
    StartGdiplusOnce();
    SvgPathItem item;
    float x = 0, y = 0;
    ReadSvgPathData(input.wide, x, y, &item, nullptr, nullptr);
    LGdipPath figures;
    x = y = 0;
    ReadSvgPathData(input.wide, x, y, nullptr, &figures, nullptr);
}

// A whole SVG document from memory into a display list.
void ReadSvgDocument(const ReaderInput& input)
{
    StartGdiplusOnce();
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return;
    stream->SetMemory(input.bytes, input.size);
    SvgReadState state;
    LNullTaskContext task;
    LoadSvgFromMemory(*stream, &state, &task);
    stream->Release();
}

// The walk of the program's own SVG over a document from memory, whatever its namespace: layers,
// elements, masks, symbols, text boxes and pixel cells rebuilt into a project of the root's size.
void ReadOwnSvgDocument(const ReaderInput& input)
{
    StartGdiplusOnce();
    LXmlNode document;
    wchar_t error[260] = {};
    if (!document.ParseUtf8(input.text, error))
        return;
    const LXmlNode* root = FindSvgRoot(document);
    if (!root)
        return;
    const long width = std::wcstol(root->GetAttribute(L"width", L""), nullptr, 10);
    const long height = std::wcstol(root->GetAttribute(L"height", L""), nullptr, 10);
    Project project(L"Untitled");
    SvgImportRequest request;
    request.project = &project;
    request.canvasWidth = width > 0 && width <= 10000 ? static_cast<int32_t>(width) : 100;
    request.canvasHeight = height > 0 && height <= 10000 ? static_cast<int32_t>(height) : 100;
    project.Resize(request.canvasWidth, request.canvasHeight, 72, false);
    ImportOwnSvgDocument(request, *root);
}

// Any SVG file as Open reads it: the general reader's shapes made elements of a project, or the
// program's own dialect rebuilt, whichever the file is.
void ReadSvgImportFile(const ReaderInput& input)
{
    StartGdiplusOnce();
    Project project(L"Untitled");
    SvgImportRequest request;
    request.path.Assign(input.path);
    request.project = &project;
    int result = 0;
    LNullTaskContext task;
    ImportSvgFile(request, &result, &task);
}

// RTF as Paste reads it from another program; what reads is written back.
void ReadRtfText(const ReaderInput& input)
{
    StyledText text;
    ReadRtf(input.text, text);
    LByteString written;
    WriteRtf(text, written);
}

// A converted document written by every writer into one scratch file of the run, which is removed after.
void WriteConvertedDocument(const ConvertedDocument& document)
{
    static wchar_t scratch[kPathChars];
    if (!scratch[0])
        MakeTempFilePath(scratch);
    LNullTaskContext task;
    WritePlainText(scratch, document, &task);
    WriteContentXml(scratch, document, &task);
    WriteRtfDocument(scratch, document, &task, false);
    WriteWordDocument(scratch, document, &task);
    HtmlWriterOptions html;
    WriteHtmlDocument(html, scratch, document, &task);
    DeleteFileW(scratch);
}

// A ".txt" file through the document converter's plain-text reader, then every writer.
void ReadDocconvertText(const ReaderInput& input)
{
    ConvertedDocument document;
    LNullTaskContext task;
    ReadPlainText(input.path, document, &task);
    WriteConvertedDocument(document);
}

// A compound file: opened, every directory name looked up, one stream grown and the container saved and
// opened again.
void ReadCompoundFile(const ReaderInput& input)
{
    CompoundFile file;
    if (!file.Open(input.path))
        return;
    for (const CompoundDirectoryEntry& entry : file.Directory())
        if (entry.nameLength)
            file.FindStream(entry.name, 0);
    if (file.Directory().size() > 1 && file.Directory()[1].nameLength) {
        const char* name = file.Directory()[1].name;
        if (file.ReallocateStream(name, 5000))
            if (CompoundStream* stream = file.FindStream(name, 0)) {
                if (stream->data.Allocate(5000))
                    std::memset(stream->data.data, 0x5A, 5000);
            }
    }
    static wchar_t scratch[kPathChars];
    if (!scratch[0])
        MakeTempFilePath(scratch);
    LNullTaskContext task;
    if (file.Save(scratch, &task)) {
        CompoundFile again;
        again.Open(scratch);
    }
    DeleteFileW(scratch);
}

// A .doc file through the Word 97-2003 reader, then every writer.
void ReadDocconvertDoc(const ReaderInput& input)
{
    ConvertedDocument document;
    LNullTaskContext task;
    wchar_t error[260];
    ReadWordDocument(error, input.path, document, &task);
    WriteConvertedDocument(document);
}

// A WordPerfect file through its reader, then every writer.
void ReadDocconvertWpd(const ReaderInput& input)
{
    ConvertedDocument document;
    ReadWordPerfectDocument(input.path, document);
    WriteConvertedDocument(document);
}

// RTF bytes (zero bytes included) through the document converter's reader, then every writer.
void ReadDocconvertRtf(const ReaderInput& input)
{
    ConvertedDocument document;
    LNullTaskContext task;
    ReadRtfBytes(document, reinterpret_cast<const char*>(input.bytes), input.size, L".txt", &task);
    WriteConvertedDocument(document);
}

// HTML bytes through the document converter's reader (no folder: local files are never read), then every
// writer.
void ReadDocconvertHtml(const ReaderInput& input)
{
    ConvertedDocument document;
    LNullTaskContext task;
    ReadHtmlBytes(input.bytes, input.size, L"", L".html", document, &task);
    WriteConvertedDocument(document);
}

// Style text into a sheet, every rule's declarations applied at both levels, and the sheet matched against
// a chain of list and block elements.
void ReadCssText(const ReaderInput& input)
{
    CssStyleSheet sheet;
    ParseCssText(input.wide, wcslen(input.wide), sheet);
    BlockStyle format;
    for (const CssRule& rule : sheet.rules) {
        ApplyCssDeclarations(rule.declarations, format, true);
        ApplyCssDeclarations(rule.declarations, format, false);
    }
    std::vector<CssSimpleSelector> chain(3);
    chain[0].element = L"ul";
    chain[1].element = L"div";
    chain[1].className = L"note";
    chain[2].id = L"main";
    CssDeclarations matched;
    MatchCssRules(chain, sheet, matched);
    IsDisplayNone(matched);
    GetListStyleKind(L"", chain, sheet, kListBullet);
}

// An .xps package through its reader (unpacked by the Info-ZIP component this build made), then the
// document through the writers.
void ReadDocconvertXps(const ReaderInput& input)
{
    static const bool registered = RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE);
    if (!registered)
        return;
    ConvertedDocument document;
    LNullTaskContext task;
    ReadXpsDocument(input.path, document, &task);
    WriteConvertedDocument(document);
}

// A .docx or .odt package through its reader (unpacked by the Info-ZIP component this build made), then
// the document through the writers.
template <bool (*Reader)(const wchar_t*, ConvertedDocument&, const wchar_t*, LTaskContext*)>
void ReadDocconvertPackage(const ReaderInput& input)
{
    static const bool registered = RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE);
    if (!registered)
        return;
    ConvertedDocument document;
    LNullTaskContext task;
    Reader(input.path, document, L".txt", &task);
    WriteConvertedDocument(document);
}

// A HEIF file read by the program itself: the boxes into tiles, then, when the components are
// registered in the prefix, the tiles decoded and composed. Pictures larger than the run's default
// memory bound (64 MB of 32-bit pixels) are only parsed.
void ReadHeifStream(LComStream* stream)
{
    {
        HeifStreamSource source(stream);
        HeifItemTables tables;
        HeifPrimaryImage image;
        const bool read = ReadHeifPrimaryImage(source, tables, image);
        FreeHevcTiles(image.tiles);
        FreeHeifItemTables(tables);
        if (!read || uint64_t(image.width) * image.height > (uint64_t(16) << 20))
            return;
    }
    LImage target;
    ImageDecodeRequest request;
    if (auto* file = dynamic_cast<LFileReadStream*>(stream))
        request.InitFile(file, 3, &target);
    else
        request.InitMemory(static_cast<LMemoryReadStreamBase*>(stream), 3, &target);
    LNullTaskContext task;
    DecodeHeifWithFfmpeg(&task, request);
}

void ReadHeifBytes(const ReaderInput& input)
{
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return;
    stream->SetMemory(input.bytes, input.size);
    ReadHeifStream(stream);
    stream->Release();
}

void ReadHeifFile(const ReaderInput& input)
{
    LFileReadStream* stream = new LFileReadStream;
    if (stream && stream->Open(input.path))
        ReadHeifStream(stream);
    if (stream)
        stream->Release();
}

// A value of Windows' recent-documents list: the document name at its start.
void ReadShellRecentName(const ReaderInput& input)
{
    GuardedBytes name(kUnits260);
    ParseShellRecentName(input.bytes, static_cast<uint32_t>(input.size), name.wide());
}

bool AnySender(HWND)
{
    return true;
}

// Answers every command with a short reply, as the editor's handler would.
class ReplyingTarget : public AppCommandTarget {
public:
    int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) override
    {
        for (int i = 0; i < count; ++i)
            wcslen(arguments[i]); // every argument is terminated
        wcscpy(reply, L"ok");
        return 0;
    }
};

// A request to the command window. The reply block the request names is made first, so that
// well-formed requests are dispatched and answered.
void ReadCommandRequest(const ReaderInput& input)
{
    uint32_t replyId = 0;
    if (input.size >= 8)
        memcpy(&replyId, input.bytes + 4, 4);
    wchar_t name[64];
    _snwprintf(name, 64, L"Local_Response_%u", replyId);
    HANDLE mapping =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CommandReplyBlock), name);
    ReplyingTarget target;
    CommandWindow window;
    window.SetTarget(&target);
    WindowUserCheck old = SetWindowUserCheckForTesting(AnySender);
    HandleRequest(window, nullptr, input.bytes, static_cast<uint32_t>(input.size));
    SetWindowUserCheckForTesting(old);
    if (mapping != nullptr)
        CloseHandle(mapping);
}

// A second instance's hand-off as the running instance receives it.
void ReadHandOffPayload(const ReaderInput& input)
{
    COPYDATASTRUCT copy = {0, static_cast<DWORD>(input.size), const_cast<uint8_t*>(input.bytes)};
    WindowUserCheck old = SetWindowUserCheckForTesting(AnySender);
    int count = 0;
    wchar_t** list = ReadInstanceArgsPayload(nullptr, &copy, count);
    for (int i = 0; i < count; ++i)
        wcslen(list[i]);
    FreeArgumentArray(list, count);
    SetWindowUserCheckForTesting(old);
}

// A swap file of the raster store, read back and every pixel row walked.
void ReadRasterSwapFile(const ReaderInput& input)
{
    LImage image;
    if (!ReadSwapFile(input.path, image))
        return;
    const uint8_t* pixels = image.GetPixels();
    uint32_t sum = 0;
    for (int64_t i = 0; pixels && i < image.GetByteSize(); ++i)
        sum += pixels[i];
    (void)sum;
}

// A zlib stream through the inflate loop of the "zlib1v3" component this build made, with and
// without tolerating a wrong checksum.
void ReadZlibStream(const ReaderInput& input)
{
    static ZlibLibrary library;
    static const bool loaded = RegisterBuiltComponent(kZlibComponent, QUORVEL_ZLIB_FILE) && library.Load();
    if (!loaded)
        return;
    for (bool tolerate : {false, true}) {
        LBuffer out;
        LNullTaskContext task;
        uint32_t length = uint32_t(input.size);
        int result = 0;
        InflateToBuffer(out, library, result, task, input.bytes, length, tolerate);
    }
}

// A TrueType font file (or a collection's first face): read whole, every glyph marked through its
// composites, the subset written, and the family name and style read on their own.
void ReadTrueTypeFont(const ReaderInput& input)
{
    TrueTypeFont font;
    if (OpenFontFromMemory(font, input.bytes, input.size)) {
        for (uint32_t glyph = 0; glyph < font.GlyphUsageCount(); ++glyph)
            font.MarkGlyphUsed(glyph, static_cast<uint16_t>(glyph));
        FontWriteStream subset;
        font.WriteSubset(subset);
    }
    GuardedBytes family(kUnits260);
    bool bold = false;
    bool italic = false;
    GetFontFamilyAndStyle(input.bytes, input.size, family.wide(), bold, italic);
}

// A ZIP archive listed by the Info-ZIP component this build made and, when every name is safe,
// extracted into a scratch folder.
void ReadZipArchive(const ReaderInput& input)
{
    static const bool registered = RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE);
    wchar_t folder[kPathChars];
    if (!registered || !CreateUniqueTempFolder(folder))
        return;
    ZipEntryInfo* list = nullptr;
    ListZipEntries(list, input.path);
    FreeZipEntries(list);
    ExtractAllZipEntries(input.path, folder);
    DeleteFolderRecursive(folder);
}

// 7-Zip's technical listing, as the 7-Zip extraction reads it before extracting.
void ReadSevenZipListing(const ReaderInput& input)
{
    LStringArray paths;
    ParseSevenZipListing(input.text, paths);
    SevenZipListingHasLinks(input.text);
}

// PDF text through the lexer and the object parser: every token, with arrays and dictionaries parsed
// where they start; then the same bytes as a file: cross-reference data and objects 1 to 40.
void ReadPdfObjects(const ReaderInput& input)
{
    PdfLexer lexer(input.bytes, input.size);
    while (!lexer.AtEnd()) {
        const size_t before = lexer.Position();
        PdfToken token = lexer.NextToken();
        if (token.IsKeyword("<<"))
            ParseDictionary(lexer, nullptr);
        else if (token.IsKeyword("["))
            ParseArray(lexer, nullptr, true);
        if (!token && lexer.Position() == before)
            lexer.SetPosition(before + 1);
    }
    PdfFile file;
    file.OpenBytes(input.bytes, input.size);
    int major = 0;
    int minor = 0;
    file.ReadHeader(major, minor);
    LNullTaskContext task;
    if (file.ReadCrossReference(task) != 0)
        return;
    for (int32_t number = 1; number <= 40; ++number)
        file.ResolveAny(number, 0);
}

// A PDF file opened as the page frame source opens it, every page's geometry and contents gathered.
void ReadPdfDocument(const ReaderInput& input)
{
    static const bool installed = (InstallBuiltZlibLookup(), true);
    (void)installed;
    LNullTaskContext task;
    LPDFDocument document;
    if (document.Open(task, input.path, 4, L"") != 0)
        return;
    for (int32_t i = 0; i < document.PageCount(); ++i) {
        PdfPageGeometry geometry;
        ReadPageGeometry(geometry, document.Page(i));
        PdfPageContent content(AsDictionary(document.Page(i)));
        std::string joined;
        if (content.CollectContents(task) == 0)
            content.JoinedContents(joined);
    }
}

// A content stream run by the interpreter into a device that keeps the graphics state and clips and
// counts what it is asked to paint.
void ReadPdfContent(const ReaderInput& input)
{
    class CountingDevice : public PdfOutputDevice {
    public:
        bool PaintPath(PdfPath*, bool, bool, bool) override
        {
            ++paints;
            return true;
        }
        int DrawImage(LTaskContext&, PdfImage&) override
        {
            ++paints;
            return 0;
        }
        size_t paints = 0;
    };
    CountingDevice device;
    PdfContentInterpreter interpreter(device);
    LNullTaskContext task;
    interpreter.Run(input.bytes, input.size, &task);
}

// A whole file's first pages rendered at 36 dpi through the GDI+ device, as File > Open renders them.
void ReadPdfPages(const ReaderInput& input)
{
    static const bool installed = (InstallBuiltZlibLookup(), true);
    (void)installed;
    LNullTaskContext task;
    LPDFDocument document;
    if (document.Open(task, input.path, 0, L"") != 0)
        return;
    PdfResourceCache cache(document.File());
    PdfPageRenderRequest request;
    request.document = &document;
    request.cache = &cache;
    request.firstPage = 1;
    request.lastPage = 3;
    request.xResolution = request.yResolution = 36;
    RenderPdfPage(task, request);
}

// Stream data through the filter chain: the first byte picks a filter chain and the second its
// parameters (predictors of every kind, odd sizes); the rest is the data.
void ReadPdfFilterData(const ReaderInput& input)
{
    static const bool installed = (InstallBuiltZlibLookup(), true);
    (void)installed;
    if (input.size < 2)
        return;
    static const char* const kFilters[] = {"/FlateDecode",
                                           "/LZWDecode",
                                           "/ASCIIHexDecode",
                                           "/ASCII85Decode",
                                           "/RunLengthDecode",
                                           "[/ASCIIHexDecode /FlateDecode]",
                                           "[/ASCII85Decode /LZWDecode]",
                                           "/DCTDecode",
                                           "/JPXDecode",
                                           "/Crypt"};
    static const char* const kParameters[] = {"",
                                              "<< /Predictor 12 /Columns 5 >>",
                                              "<< /Predictor 15 /Colors 3 /BitsPerComponent 16 /Columns 7 >>",
                                              "<< /Predictor 2 /Colors 3 /Columns 4 >>",
                                              "<< /Predictor 2 /BitsPerComponent 4 /Columns 9 >>",
                                              "<< /Predictor 2 /BitsPerComponent 1 /Colors 2 /Columns 33 >>",
                                              "<< /EarlyChange 0 >>",
                                              "[null << /Predictor 11 /Columns 2 /Colors 2 >>]"};
    auto parse = [](const char* text) -> PdfObjectPtr {
        PdfLexer lexer(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
        PdfToken token = lexer.NextToken();
        if (token.IsKeyword("<<"))
            return ParseDictionary(lexer, nullptr);
        if (token.IsKeyword("["))
            return ParseArray(lexer, nullptr, true);
        return token.object;
    };
    PdfDecodeJob job;
    job.filter = parse(kFilters[input.bytes[0] % (sizeof(kFilters) / sizeof(kFilters[0]))]);
    job.parameters = parse(kParameters[input.bytes[1] % (sizeof(kParameters) / sizeof(kParameters[0]))]);
    job.input = input.bytes + 2;
    job.inputLength = input.size - 2;
    LNullTaskContext task;
    RunFilterChain(job, task);
}

// A calculator program compiled and run on three inputs, and the same text read as a function or
// colour-space object and evaluated or converted.
void ReadPdfFunctionText(const ReaderInput& input)
{
    const std::string text(input.text);
    PdfCalculatorFunction calculator;
    calculator.inputCount = 3;
    calculator.outputCount = 4;
    calculator.valid = CompileCalculatorProgram(text, calculator.procedures);
    double inputs[kPdfFunctionMaxPuts] = {0.25, -3, 7};
    double outputs[kPdfFunctionMaxPuts] = {};
    calculator.Evaluate(inputs, outputs);
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    PdfToken token = lexer.NextToken();
    PdfObjectPtr object = token.IsKeyword("<<")  ? PdfObjectPtr(ParseDictionary(lexer, nullptr))
                          : token.IsKeyword("[") ? PdfObjectPtr(ParseArray(lexer, nullptr, true))
                                                 : token.object;
    if (std::unique_ptr<PdfFunction> function = CreateFunction(object.Get())) {
        for (double x : {-1.0, 0.0, 0.5, 1.0, 2.0}) {
            double in[kPdfFunctionMaxPuts] = {x, x, x, x, x, x, x, x};
            double out[kPdfFunctionMaxPuts] = {};
            function->Evaluate(in, out);
        }
    }
    if (PdfPtr<PdfColorSpace> space = CreateColorSpace(object.Get())) {
        const uint16_t components[kPdfMaxColorComponents] = {0, 128, 255, 64};
        uint32_t colour = 0;
        space->ToRGB(colour, components);
        double lows[kPdfMaxColorComponents];
        double widths[kPdfMaxColorComponents];
        space->GetDefaultDecode(lows, widths, 255);
    }
}

// A PDF file whose image XObjects (objects 1 to 40) are read and decoded, with a pixel limit so that
// large declared sizes reduce, and as stencils.
void ReadPdfImages(const ReaderInput& input)
{
    static const bool installed = (InstallBuiltZlibLookup(), true);
    (void)installed;
    PdfFile file;
    file.OpenBytes(input.bytes, input.size);
    int major = 0;
    int minor = 0;
    file.ReadHeader(major, minor);
    LNullTaskContext task;
    if (file.ReadCrossReference(task) != 0)
        return;
    for (int32_t number = 1; number <= 40; ++number) {
        PdfPtr<PdfStream> stream = file.ResolveStream(number, 0);
        if (!stream)
            continue;
        PdfImage image;
        if (!ReadPdfImage(*stream, image))
            continue;
        image.decodingLimit = 1 << 20;
        LImage out;
        DecodeImage(image, task, out);
        LImage stencil;
        DecodeStencilMask(image, task, stencil, 0xFF);
    }
}

// ToUnicode CMap bytes: parsed, codes over the two-byte range looked up, and a Type0 font over the map
// cutting a string of the first kilobyte of the same bytes into characters.
void ReadPdfCMap(const ReaderInput& input)
{
    PdfCMap map;
    map.Parse(input.bytes, input.size);
    std::wstring text;
    for (uint32_t code = 0; code < 0x10000; code += 97)
        map.MapToUnicode(code, text);
    PdfFont font;
    font.subtype = kPdfFontType0;
    font.toUnicode = std::make_unique<PdfCMap>(map);
    const size_t count = input.size < 1024 ? input.size : 1024;
    size_t at = 0;
    while (at < count) {
        size_t consumed = 0;
        uint32_t code = 0;
        double width = 0;
        font.DecodeChar(input.bytes + at, count - at, consumed, code, text, width);
        if (consumed == 0)
            break;
        at += consumed;
    }
}

// Finds the zlib and FreeType components of this build, installing nothing.
bool FindBuiltFontComponents(const wchar_t* componentName, wchar_t* outPath)
{
    if (std::wcscmp(componentName, kFreeTypeComponent) == 0) {
        std::wcsncpy(outPath, BuiltComponentPath(QUORVEL_FREETYPE_FILE).c_str(), 259);
        outPath[259] = 0;
        return true;
    }
    return FindBuiltZlibComponent(componentName, outPath);
}

bool EnsureBuiltFontComponents(LTaskContext*, const wchar_t* componentName, wchar_t* outPath)
{
    return FindBuiltFontComponents(componentName, outPath);
}

// A font dictionary with its program: the dictionary's text, the line "stream", then the program's bytes,
// which become object 7 (the dictionary refers to them as "7 0 R"). The font is used by a page of every
// kind of string and drawn at 72 dpi through the GDI+ device, FreeType included.
void ReadPdfFont(const ReaderInput& input)
{
    static const ComponentLookup kLookup = {FindBuiltFontComponents, EnsureBuiltFontComponents, nullptr, nullptr};
    static const bool installed = (InstallComponentLookup(&kLookup), true);
    (void)installed;
    const std::string bytes(reinterpret_cast<const char*>(input.bytes), input.size);
    const size_t split = bytes.find("\nstream\n");
    const std::string dictionary = split == std::string::npos ? bytes : bytes.substr(0, split);
    const std::string program = split == std::string::npos ? std::string() : bytes.substr(split + 8);
    const std::string content = "BT /F1 24 Tf 5 40 Td (Hello, world! \x01\x02\xE9\xFF) Tj <00410042FFFF> Tj "
                                "[(A) -300 (V)] TJ 1 Tr (x) Tj 7 Tr (y) Tj ET";
    const std::string objects[] = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 60] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
            ">> >> >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
            dictionary,
            "<< /Type /FontDescriptor /FontName /Mutated /Flags 32 /FontFile2 7 0 R >>",
            "<< /Length " + std::to_string(program.size()) + " >>\nstream\n" + program + "\nendstream",
    };
    std::string file = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < sizeof(objects) / sizeof(objects[0]); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    file += "xref\n0 8\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    TempFilePath path;
    path.Write(file);
    LNullTaskContext task;
    LPDFDocument document;
    if (document.Open(task, path.c_str(), 0, L"") != 0)
        return;
    PdfResourceCache cache(document.File());
    PdfPageRenderRequest request;
    request.document = &document;
    request.cache = &cache;
    request.firstPage = request.lastPage = 1;
    request.xResolution = request.yResolution = 72;
    RenderPdfPage(task, request);
}

} // namespace

const MutationReader kMutationReaders[] = {
        {"component-version", "component-version", InputForm::Utf8Text, ReadComponentVersion, 2048},
        {"install-pipe", "install-pipe", InputForm::Bytes, ReadInstallPipeMessage, 16},
        {"install-data", "install-data", InputForm::File, ReadInstallData, 4096},
        {"xml", "xml-text", InputForm::WideText, ReadXmlText, 0},
        {"xml-file", "xml-file", InputForm::File, ReadXmlFile, 0},
        {"svg-path", "svg-path", InputForm::WideText, ReadSvgPath, 0},
        {"svg", "svg", InputForm::Bytes, ReadSvgDocument, 0},
        {"svg-import", "svg-import", InputForm::Utf8Text, ReadOwnSvgDocument, 0},
        {"svg-import-file", "svg", InputForm::File, ReadSvgImportFile, 0},
        {"rtf", "rtf", InputForm::Utf8Text, ReadRtfText, 0},
        {"docconvert-txt", "docconvert-txt", InputForm::File, ReadDocconvertText, 0},
        {"docconvert-rtf", "rtf", InputForm::Bytes, ReadDocconvertRtf, 0},
        {"compound-file", "doc", InputForm::File, ReadCompoundFile, 0},
        {"doc", "doc", InputForm::File, ReadDocconvertDoc, 0},
        {"wpd", "wpd", InputForm::File, ReadDocconvertWpd, 0},
        {"docx", "docx", InputForm::File, ReadDocconvertPackage<ReadDocxDocument>, 0},
        {"odt", "odt", InputForm::File, ReadDocconvertPackage<ReadOdtDocument>, 0},
        {"html-doc", "html-doc", InputForm::Bytes, ReadDocconvertHtml, 0},
        {"css", "css", InputForm::WideText, ReadCssText, 0},
        {"xps", "xps", InputForm::File, ReadDocconvertXps, 0},
        {"json", "json", InputForm::Utf8Text, ReadJson, 0},
        {"json-utf8", "json", InputForm::Utf8Text, ReadJsonUtf8, 0},
        {"json-tree-path", "json-tree-path", InputForm::Utf8Text, ReadJsonTreePath, 0},
        {"chunks", "chunks", InputForm::File, ReadChunkStream, 0},
        {"pdf-objects", "pdf", InputForm::Bytes, ReadPdfObjects, 0},
        {"pdf-document", "pdf", InputForm::File, ReadPdfDocument, 0},
        {"pdf-filters", "pdf-filters", InputForm::Bytes, ReadPdfFilterData, 0},
        {"pdf-function", "pdf-function", InputForm::Utf8Text, ReadPdfFunctionText, 0},
        {"pdf-image", "pdf-image", InputForm::Bytes, ReadPdfImages, 0},
        {"pdf-content", "pdf-content", InputForm::Bytes, ReadPdfContent, 0},
        {"pdf-page", "pdf", InputForm::File, ReadPdfPages, 0},
        {"pdf-cmap", "pdf-cmap", InputForm::Bytes, ReadPdfCMap, 0},
        {"pdf-font", "pdf-font", InputForm::Bytes, ReadPdfFont, 0},
        {"denoiser-model", "denoiser-model", InputForm::File, ReadDenoiserModel, 0},
        {"lzw", "lzw", InputForm::Bytes, ReadLzw, 0},
        {"bits", "lzw", InputForm::Bytes, ReadBits, 0},
        {"url", "url", InputForm::WideText, ReadUrlEncoded, 0},
        {"query", "query", InputForm::Utf8Text, ReadQueryNarrow, 0},
        {"http-response", "http-response", InputForm::Bytes, ReadHttpResponse, 4096},
        {"http-url", "http-url", InputForm::Utf8Text, ReadHttpUrl, 0},
        {"smtp-reply", "smtp-reply", InputForm::Bytes, ReadSmtpReplies, 4096},
        {"photo-upload-answer", "photo-upload-answer", InputForm::Bytes, ReadPhotoUploadAnswerBytes, 8192},
        {"cloud-json-answer", "cloud-json-answer", InputForm::Utf8Text, ReadCloudJsonAnswer, 0},
        {"drive-token-answer", "drive-token-answer", InputForm::Utf8Text, ReadDriveTokenAnswer, 0},
        {"oauth-token-answer", "oauth-token-answer", InputForm::Utf8Text, ReadOAuthTokenAnswer, 8192},
        {"mail-account-files", "mail-account-files", InputForm::Utf8Text, ReadMailAccountFiles, 0},
        {"query-wide", "query-wide", InputForm::WideText, ReadQueryWide, 0},
        {"csv", "csv", InputForm::WideText, ReadCsvFields, 0},
        {"text-lines", "text-lines", InputForm::File, ReadTextLines, 4096},
        {"text-scanner", "json", InputForm::Utf8Text, ReadWithTextScanner, 0},
        {"bmp", "bmp", InputForm::Bytes, ReadBmpBytes, 0},
        {"bmp-file", "bmp", InputForm::File, ReadBmpFile, 0},
        {"ico", "ico", InputForm::Bytes, ReadRasterBytes<&DecodeIco>, 0},
        {"ico-file", "ico", InputForm::File, ReadRasterFile<&DecodeIco>, 0},
        {"psd", "psd", InputForm::Bytes, ReadRasterBytes<&DecodePsd>, 0},
        {"psd-file", "psd", InputForm::File, ReadRasterFile<&DecodePsd>, 0},
        {"dib", "dib", InputForm::Bytes, ReadDibBytes, 0},
        {"gdiplus", "gdiplus", InputForm::Bytes, ReadWithGdiplus, 0},
        {"exif", "exif", InputForm::File, ReadExifFile, 0},
        {"pnm", "pnm", InputForm::Bytes, ReadRasterBytes<&DecodePnm>, 0},
        {"pnm-file", "pnm", InputForm::File, ReadRasterFile<&DecodePnm>, 0},
        {"pcx", "pcx", InputForm::Bytes, ReadRasterBytes<&DecodePcx>, 0},
        {"pcx-file", "pcx", InputForm::File, ReadRasterFile<&DecodePcx>, 0},
        {"ras", "ras", InputForm::Bytes, ReadRasterBytes<&DecodeSunRaster>, 0},
        {"ras-file", "ras", InputForm::File, ReadRasterFile<&DecodeSunRaster>, 0},
        {"tga", "tga", InputForm::Bytes, ReadRasterBytes<&DecodeTga>, 0},
        {"tga-file", "tga", InputForm::File, ReadRasterFile<&DecodeTga>, 0},
        {"wbmp", "wbmp", InputForm::Bytes, ReadRasterBytes<&DecodeWbmp>, 0},
        {"wbmp-file", "wbmp", InputForm::File, ReadRasterFile<&DecodeWbmp>, 0},
        {"jp2", "jp2", InputForm::Bytes, ReadComponentCodecBytes<kImageFileJpeg2000>, 0},
        {"jp2-file", "jp2", InputForm::File, ReadComponentCodecFile<kImageFileJpeg2000>, 0},
        {"pgf", "pgf", InputForm::Bytes, ReadComponentCodecBytes<kImageFilePgf>, 0},
        {"pgf-file", "pgf", InputForm::File, ReadComponentCodecFile<kImageFilePgf>, 0},
        {"project", "project", InputForm::File, ReadProjectFile, 0},
        {"clipboard-element", "clipboard-element", InputForm::Bytes, ReadClipboardElements, 0},
        {"clipboard-effects", "clipboard-effects", InputForm::Bytes, ReadClipboardEffects, 0},
        {"heif", "heif", InputForm::Bytes, ReadHeifBytes, 0},
        {"heif-file", "heif", InputForm::File, ReadHeifFile, 0},
        {"shape-elements", "shape-elements", InputForm::File, ReadShapeElements, 0},
        {"shell-recent-name", "shell-recent-name", InputForm::Bytes, ReadShellRecentName, 4096},
        {"command-request", "command-request", InputForm::Bytes, ReadCommandRequest, 0},
        {"hand-off", "hand-off", InputForm::Bytes, ReadHandOffPayload, 70000},
        {"swap-file", "swap-file", InputForm::File, ReadRasterSwapFile, 0},
        {"zlib", "zlib", InputForm::Bytes, ReadZlibStream, 0},
        {"zip", "zip", InputForm::File, ReadZipArchive, 0},
        {"7z-listing", "7z-listing", InputForm::Utf8Text, ReadSevenZipListing, 0},
        {"truetype", "truetype", InputForm::Bytes, ReadTrueTypeFont, 0},
        {"abr", "abr", InputForm::File, ReadAbrBrushes, 0},
        {"trace-picture", "trace-picture", InputForm::Bytes, ReadTracePicture, 0},
};
const size_t kMutationReaderCount = sizeof(kMutationReaders) / sizeof(kMutationReaders[0]);

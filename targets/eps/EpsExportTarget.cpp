// EpsExportTarget: construction, the text blocks, the size estimate and the file.
#include "targets/eps/EpsExportTarget.h"

#include "document/drawing/EpsTargetMaker.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/system/LocalTime.h"
#include "foundation/text/StringConvert.h"

#include <windows.h>

#include <ctime>
#include <new>

namespace {

// Another program may hold the target for a moment (a virus scanner, an indexer).
constexpr uint32_t kReplaceWaitMs = 3000;
// The header's length with its date, which the size estimate counts without building it.
constexpr uint32_t kHeaderEstimate = 146;

uint64_t g_writeLimit = UINT64_MAX;

const char* const kProcedureText[] = {
        "\n%Ellipse procedure\n/ellipse {\n/endangle exch def\n/startangle exch def\n/yrad exch def\n/xrad exch "
        "def\n/y exch def\n/x exch def\n/savematrix matrix currentmatrix def\nx y translate\nxrad yrad scale\n0 0 1 "
        "startangle endangle arc\nsavematrix setmatrix\n} def\n",
        "\n/underlineshow\n{\ngsave\nexch 0 exch rmoveto\ndup stringwidth rlineto\nexch setlinewidth "
        "stroke\ngrestore\nshow\n} bind def\n",
        "\n/rightalign\n{\n/bboxwidth exch def\ndup stringwidth pop\nbboxwidth exch sub\n0 rmoveto\n} def\n",
        "\n/centeralign\n{\n/bboxwidth exch def\ndup stringwidth pop\nbboxwidth exch sub\n2 div\n0 rmoveto\n} def\n",
};

DrawTarget* MakeEpsTarget(int32_t width, int32_t height)
{
    auto* target = new (std::nothrow) EpsExportTarget(width, height);
    if (target && !target->GetImage()->IsValid()) {
        delete target;
        return nullptr;
    }
    return target;
}

void BuildHeader(LByteString& out, int width, int height, const char* date, const char* time)
{
    out.Append("%!PS-Adobe-3.0 EPSF-3.0\n");
    out.Format("%%%%BoundingBox: 0 0 %d %d\n", width, height);
    out.Append("%%LanguageLevel: 3\n");
    out.Append("%%Creator: Qib Software\n");
    out.Format("%%%%CreationDate: %s %s\n", date, time);
    out.Append("%%EndComments\n");
}

// Writes every byte, honouring the test limit; written counts what reached the file.
bool WriteAll(HANDLE file, const char* bytes, uint32_t count, uint64_t& written)
{
    uint32_t done = 0;
    while (done < count) {
        uint32_t block = count - done;
        if (g_writeLimit != UINT64_MAX) {
            if (written >= g_writeLimit)
                return false;
            if (block > g_writeLimit - written)
                block = static_cast<uint32_t>(g_writeLimit - written);
        }
        DWORD put = 0;
        if (!::WriteFile(file, bytes + done, block, &put, nullptr) || put != block)
            return false;
        done += block;
        written += block;
    }
    return true;
}

} // namespace

int32_t EpsRound(float value)
{
    const double rounded = RoundFloat(value);
    if (!(rounded == rounded))
        return 0;
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

void AppendEpsColour(LByteString& block, uint32_t colorref)
{
    const float unit = 1.0f / 255.0f;
    block.Format("%.3f %.3f %.3f setrgbcolor\n", static_cast<double>((colorref & 0xFF) * unit),
                 static_cast<double>(((colorref >> 8) & 0xFF) * unit),
                 static_cast<double>(((colorref >> 16) & 0xFF) * unit));
}

EpsExportTarget::EpsExportTarget(int width, int height) : m_width(width), m_height(height), m_mirror(width, height)
{}

EpsExportTarget::~EpsExportTarget()
{
    for (Block* list : {m_body, m_prolog}) {
        while (list) {
            Block* next = list->next;
            delete list;
            list = next;
        }
    }
    while (m_groups) {
        GroupNumber* next = m_groups->next;
        delete m_groups;
        m_groups = next;
    }
}

void EpsExportTarget::AppendBlock(LByteString& text)
{
    if (text.IsEmpty())
        return;
    auto* block = new (std::nothrow) Block;
    if (!block)
        return;
    text.MoveTo(block->text);
    m_textLength += block->text.length;
    if (m_bodyTail)
        m_bodyTail->next = block;
    else
        m_body = block;
    m_bodyTail = block;
}

void EpsExportTarget::UseProcedure(Procedure procedure)
{
    if (m_procedures[procedure])
        return;
    auto* block = new (std::nothrow) Block;
    if (!block)
        return;
    block->text.Append(kProcedureText[procedure]);
    m_textLength += block->text.length;
    block->next = m_prolog;
    m_prolog = block;
    m_procedures[procedure] = true;
}

uint32_t EpsExportTarget::EstimateSizeKB()
{
    const uint64_t kb = (kHeaderEstimate + m_textLength) / 1024;
    return kb > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kb);
}

void EpsExportTarget::JoinBody(LByteString& out) const
{
    for (const Block* block = m_body; block; block = block->next)
        out.Append(block->text);
}

void EpsExportTarget::JoinProlog(LByteString& out) const
{
    for (const Block* block = m_prolog; block; block = block->next)
        out.Append(block->text);
}

void EpsExportTarget::Serialise(LByteString& out, const char* date, const char* time) const
{
    BuildHeader(out, m_width, m_height, date, time);
    JoinProlog(out);
    JoinBody(out);
}

bool EpsExportTarget::WriteFile(const wchar_t* path)
{
    if (m_groups || !path || !path[0])
        return false;
    wchar_t timeText[kPathChars] = {};
    wchar_t dateText[kPathChars] = {};
    FormatDateTime(static_cast<uint32_t>(std::time(nullptr)), timeText, dateText);
    char date[kPathChars];
    char time[kPathChars];
    LByteString header;
    BuildHeader(header, m_width, m_height, WideToUtf8Path(dateText, date), WideToUtf8Path(timeText, time));

    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    if (!folder[0])
        wcscpy(folder, L".");
    wchar_t temporary[kPathChars];
    MakeUniqueFilePath(temporary, folder, L".tmp");
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint64_t written = 0;
    bool ok = WriteAll(file, header.Text(), header.length, written);
    for (const Block* list : {m_prolog, m_body})
        for (const Block* block = list; ok && block; block = block->next)
            ok = WriteAll(file, block->text.Text(), block->text.length, written);
    ok = ok && FlushFileBuffers(file) != 0;
    // Closed before the move, and before the delete of a failed write.
    const bool closed = CloseHandle(file) != 0;
    if (ok && closed && MoveFileWithRetry(temporary, path, kReplaceWaitMs))
        return true;
    DeleteFileWithRetry(kReplaceWaitMs, temporary);
    return false;
}

uint64_t EpsExportTarget::SetWriteLimitForTesting(uint64_t bytes)
{
    const uint64_t old = g_writeLimit;
    g_writeLimit = bytes;
    return old;
}

void InstallEpsExportTargets()
{
    EpsTargetMaker maker;
    maker.create = MakeEpsTarget;
    InstallEpsTargetMaker(maker);
}

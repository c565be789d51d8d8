/* The "ccittfax3" component: CCITT group 3 (one- and two-dimensional) and group 4 fax decoding of PDF
 * streams on libtiff's decoder (its code tables and the decoding macros of tif_fax3.h). Rows are
 * handed to the caller's write function as they are decoded; the write function may ask for a stop. */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tiffio.h"

/* The macros report through these names; the decoder here has no TIFF handle, only this record. */
typedef struct {
    uint32_t tif_curstrip;
    uint32_t tif_curtile;
    int failed;
    char message[200];
} FaxReport;

typedef struct {
    uint32_t nruns;
    uint32_t* curruns;
    uint32_t* refruns;
    uint32_t line;
} FaxRows;

static void FaxFail(FaxReport* report, const char* format, ...)
{
    va_list arguments;
    if (report->failed)
        return;
    report->failed = 1;
    va_start(arguments, format);
    vsnprintf(report->message, sizeof(report->message), format, arguments);
    va_end(arguments);
}

#define isTiled(t) 0
#define TIFFErrorExtR(t, module, ...) FaxFail(t, __VA_ARGS__)
#define unexpected(table, a0) FaxFail(tif, "Bad code word at line %u (x %d)", sp->line, (int)(a0))
#define extension(a0) FaxFail(tif, "Uncompressed data (not supported) at line %u", sp->line)
#define badlength(a0, lastx) ((void)0)
#define prematureEOF(a0) ((void)0)

#include "tif_fax3.h"

typedef int(__cdecl* FaxWrite)(void* context, const uint8_t* bytes, uint32_t count);
typedef void(__cdecl* FaxError)(void* context, const char* text);

/* Decodes the rows; gives 1 on success, 0 on failure (the report says why) and -1 when the write
 * function asked for a stop. *inputLength becomes the count of input bytes used. */
static int DecodeRows(FaxReport* tif, FaxRows* sp, const uint8_t* input, uint32_t* inputLength, void* context,
                      FaxWrite write, int k, int endOfLine, int byteAlign, int columns, int rows, int blackIs1,
                      int damagedRowsBeforeError, uint8_t* row)
{
    static const char module[] = "CCITTFaxDecode";
    const unsigned char* bitmap = TIFFGetBitRevTable(1); /* PDF data: first bit in the high bit */
    const unsigned char* cp = input;
    const unsigned char* ep = input + *inputLength;
    const uint32_t rowBytes = (uint32_t)(columns + 7) / 8;
    uint32_t BitAcc = 0;
    int BitsAvail = 0;
    int EOLcnt = 0;
    int RunLength;
    int a0;
    int lastx = columns;
    int b1;
    int damaged = 0;
    int ended = 0;
    int result = 1;
    uint32_t* pa;
    uint32_t* pb;
    uint32_t* thisrun;
    const TIFFFaxTabEnt* TabEnt;
    (void)module;

    while (!ended && (rows <= 0 || sp->line < (uint32_t)rows)) {
        int twoDimensional = k < 0;
        a0 = 0;
        RunLength = 0;
        pa = thisrun = sp->curruns;
        pb = sp->refruns;
        b1 = (int)*pb++;
        /* Group 4 rows start on a byte when aligned. (ClrBits reads its count twice: it gets a copy.) */
        if (byteAlign && k < 0) {
            const int fill = BitsAvail & 7;
            ClrBits(fill);
        }
        /* Only zero bits left: the data have ended. */
        if (cp >= ep && BitAcc == 0)
            break;
        if (k >= 0) {
            /* An end-of-line code before the row: required with EndOfLine, taken when it is there (no row
             * code starts with 11 zero bits). Aligned data put their fill before an end-of-line code, so
             * only a row without one starts on the next byte. */
            int gotEndOfLine = 0;
            NeedBits16(12, done);
            if (!endOfLine && !EOLcnt && GetBits(11) != 0 && byteAlign) {
                const int fill = BitsAvail & 7;
                ClrBits(fill);
                if (cp >= ep && BitAcc == 0)
                    break;
                NeedBits16(12, done);
            }
            if (endOfLine || EOLcnt || GetBits(11) == 0)
                gotEndOfLine = 1;
            if (gotEndOfLine) {
                SYNC_EOL(done);
                if (k > 0) {
                    NeedBits8(1, done);
                    twoDimensional = !GetBits(1);
                    ClrBits(1);
                }
                /* A second end-of-line code at once ends the block (RTC). */
                if (cp >= ep && BitAcc == 0)
                    break;
                NeedBits16(12, done);
                if (GetBits(11) == 0)
                    break;
            } else if (k > 0) {
                NeedBits8(1, done);
                twoDimensional = !GetBits(1);
                ClrBits(1);
            }
        }
        if (twoDimensional)
            EXPAND2D(cut);
        else
            EXPAND1D(cut);
        /* Group 4 data end with an end-of-block code (two end-of-line codes): the rest of the first code
         * and the second one are used up too, so that the used count ends after the block. */
        if (k < 0 && EOLcnt) {
            int codes;
            for (codes = 0; codes < 2; ++codes) {
                int zeros = 0;
                for (;;) {
                    NeedBits8(1, done);
                    if (GetBits(1) || zeros++ == 11)
                        break;
                    ClrBits(1);
                }
                if (!GetBits(1))
                    break;
                ClrBits(1);
            }
            break;
        }
        goto emit;
    cut:
        /* The data end inside this row: it keeps what it has and is the last. */
        if (pa == thisrun)
            break;
        ended = 1;
    emit:
        if (tif->failed) {
            /* A damaged row: lines with end-of-line codes resynchronise, up to the tolerated count. */
            if (k >= 0 && endOfLine && damaged < damagedRowsBeforeError) {
                ++damaged;
                tif->failed = 0;
            } else {
                result = 0;
                break;
            }
        }
        memset(row, 0, rowBytes);
        _TIFFFax3fillruns(row, thisrun, pa, (uint32_t)lastx);
        /* The decoder sets black pixels to 1; PDF's default has black as 0. */
        if (!blackIs1) {
            uint32_t i;
            for (i = 0; i < rowBytes; ++i)
                row[i] = (uint8_t)~row[i];
            if (columns & 7)
                row[rowBytes - 1] &= (uint8_t)(0xFF << (8 - (columns & 7)));
        }
        if (write(context, row, rowBytes) < 0) {
            result = -1;
            break;
        }
        if (pa < thisrun + sp->nruns)
            SETVALUE(0); /* the imaginary change that closes the reference line */
        {
            uint32_t* swap = sp->curruns;
            sp->curruns = sp->refruns;
            sp->refruns = swap;
        }
        sp->line++;
    }
done : {
    const intptr_t used = (cp - input) - BitsAvail / 8;
    *inputLength = used < 0 ? 0 : (uint32_t)used;
}
    if (result == 1 && sp->line == 0 && *inputLength > 0 && !tif->failed)
        FaxFail(tif, "No row could be decoded");
    return tif->failed && result != -1 ? 0 : result;
}

__declspec(dllexport) int __cdecl CCITTFaxDecode(void* context, const uint8_t* input, uint32_t* inputLength,
                                                 FaxWrite write, FaxError error, int k, int endOfLine,
                                                 int encodedByteAlign, int columns, int rows, int endOfBlock,
                                                 int blackIs1, int damagedRowsBeforeError)
{
    FaxReport report;
    FaxRows state;
    uint32_t* runs;
    uint8_t* row;
    int result;
    (void)endOfBlock; /* an end-of-block code always ends the data */
    memset(&report, 0, sizeof(report));
    if (!input || !inputLength || !write || columns < 1 || columns > (1 << 20)) {
        if (error)
            error(context, "Invalid CCITT fax parameters");
        return 0;
    }
    /* Run arrays as the library sizes them for two-dimensional data, with room for the closing runs. */
    state.nruns = 2 * (((uint32_t)columns + 32) / 32 * 32);
    runs = (uint32_t*)calloc((size_t)state.nruns * 2, sizeof(uint32_t));
    row = (uint8_t*)malloc((size_t)(columns + 7) / 8);
    if (!runs || !row) {
        free(runs);
        free(row);
        if (error)
            error(context, "Not enough memory to decode the CCITT fax data");
        return 0;
    }
    state.curruns = runs;
    state.refruns = runs + state.nruns;
    state.refruns[0] = (uint32_t)columns; /* the row above the first is white */
    state.refruns[1] = 0;
    state.line = 0;
    result = DecodeRows(&report, &state, input, inputLength, context, write, k, endOfLine, encodedByteAlign, columns,
                        rows, blackIs1, damagedRowsBeforeError, row);
    free(runs);
    free(row);
    /* A stop asked by the write function is no failure of the data: the caller knows it. */
    if (result != 1 && report.failed && error)
        error(context, report.message);
    return result == 1;
}

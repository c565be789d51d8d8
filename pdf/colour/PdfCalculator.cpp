// The PostScript calculator of type 4 functions: the program is lexed once into instruction lists
// (one per brace-enclosed procedure) and each evaluation runs them on a fixed stack of 128 values.
#include "pdf/colour/PdfFunction.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

enum CalculatorOp : int32_t {
    kOpPushInteger = -1,
    kOpPushReal = -2,
    kOpPushBoolean = -3,
    kOpPushProcedure = -4,
    kOpRunProcedure = -5,
    kOpAbs = 0,
    kOpAdd,
    kOpSub,
    kOpMul,
    kOpDiv,
    kOpIdiv,
    kOpMod,
    kOpNeg,
    kOpCeiling,
    kOpFloor,
    kOpRound,
    kOpTruncate,
    kOpCvi,
    kOpCvr,
    kOpSqrt,
    kOpSin,
    kOpCos,
    kOpAtan,
    kOpExp,
    kOpLn,
    kOpLog,
    kOpEq,
    kOpNe,
    kOpGt,
    kOpGe,
    kOpLt,
    kOpLe,
    kOpAnd,
    kOpOr,
    kOpXor,
    kOpNot,
    kOpBitshift,
    kOpPop,
    kOpExch,
    kOpDup,
    kOpCopy,
    kOpIndex,
    kOpRoll,
    kOpIf,
    kOpIfelse,
};

const char* const kCalculatorWords[] = {"abs",     "add",   "sub",   "mul",      "div",   "idiv", "mod",  "neg",
                                        "ceiling", "floor", "round", "truncate", "cvi",   "cvr",  "sqrt", "sin",
                                        "cos",     "atan",  "exp",   "ln",       "log",   "eq",   "ne",   "gt",
                                        "ge",      "lt",    "le",    "and",      "or",    "xor",  "not",  "bitshift",
                                        "pop",     "exch",  "dup",   "copy",     "index", "roll", "if",   "ifelse"};

constexpr int kCalculatorStackSize = 128;
constexpr int kCalculatorMaxNesting = 100;

enum ValueKind : uint8_t { kValueInteger, kValueReal, kValueBoolean, kValueProcedure };

struct CalculatorValue {
    ValueKind kind;
    int32_t integer; // integer, boolean (0 or 1) or procedure number
    double real;
    double Number() const { return kind == kValueInteger ? double(integer) : real; }
    bool IsNumber() const { return kind == kValueInteger || kind == kValueReal; }
};

using Procedures = std::vector<std::vector<PdfCalculatorFunction::Instruction>>;

class CalculatorLexer {
public:
    CalculatorLexer(const std::string& text) : m_text(text) {}

    // The next token into word; false at the end.
    bool Next(std::string& word)
    {
        for (;;) {
            while (m_pos < m_text.size() && std::strchr(" \t\r\n\f", m_text[m_pos]) && m_text[m_pos])
                ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == 0) {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '%') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                    ++m_pos;
                continue;
            }
            break;
        }
        if (m_pos >= m_text.size())
            return false;
        const char c = m_text[m_pos];
        if (c == '{' || c == '}') {
            word.assign(1, c);
            ++m_pos;
            return true;
        }
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !std::strchr(" \t\r\n\f{}%()<>[]/", m_text[m_pos]) && m_text[m_pos])
            ++m_pos;
        if (m_pos == start)
            ++m_pos; // a delimiter the calculator does not know: one byte, rejected as a word
        word.assign(m_text, start, m_pos - start);
        return true;
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

bool ParseNumber(const std::string& word, PdfCalculatorFunction::Instruction& out)
{
    const char* text = word.c_str();
    bool digits = false;
    bool real = false;
    for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9')
            digits = true;
        else if (*c == '.')
            real = true;
        else if (!((*c == '-' || *c == '+') && c == text))
            return false;
    }
    if (!digits)
        return false;
    if (!real) {
        const long long value = std::strtoll(text, nullptr, 10);
        if (value >= INT32_MIN && value <= INT32_MAX) {
            out = {kOpPushInteger, int32_t(value), 0};
            return true;
        }
    }
    out = {kOpPushReal, 0, std::strtod(text, nullptr)};
    return true;
}

// Compiles tokens up to the closing brace (or the end at depth 0) into procedure number index.
bool CompileProcedure(CalculatorLexer& lexer, Procedures& out, size_t index, int depth)
{
    std::string word;
    while (lexer.Next(word)) {
        PdfCalculatorFunction::Instruction instruction{0, 0, 0};
        if (word == "}")
            return depth > 0;
        if (word == "{") {
            if (depth + 1 > kCalculatorMaxNesting)
                return false;
            const size_t inner = out.size();
            out.emplace_back();
            if (!CompileProcedure(lexer, out, inner, depth + 1))
                return false;
            instruction = {kOpPushProcedure, int32_t(inner), 0};
        } else if (word == "true" || word == "false") {
            instruction = {kOpPushBoolean, word == "true" ? 1 : 0, 0};
        } else if (!ParseNumber(word, instruction)) {
            int32_t op = -1;
            for (size_t k = 0; k < sizeof(kCalculatorWords) / sizeof(kCalculatorWords[0]); ++k)
                if (word == kCalculatorWords[k])
                    op = int32_t(k);
            if (op < 0)
                return false;
            instruction = {op, 0, 0};
        }
        out[index].push_back(instruction);
    }
    return depth == 0;
}

class CalculatorMachine {
public:
    explicit CalculatorMachine(const Procedures& procedures) : m_procedures(procedures) {}

    bool Push(const CalculatorValue& value)
    {
        if (m_count >= kCalculatorStackSize)
            return false;
        m_stack[m_count++] = value;
        return true;
    }
    bool PushInteger(int64_t v) { return Push({kValueInteger, int32_t(v), 0}); }
    bool PushReal(double v) { return Push({kValueReal, 0, v}); }
    bool PushBoolean(bool v) { return Push({kValueBoolean, v ? 1 : 0, 0}); }

    bool Run(size_t index, int depth)
    {
        if (depth > kCalculatorMaxNesting + 1)
            return false;
        const auto& code = m_procedures[index];
        for (size_t i = 0; i < code.size(); ++i) {
            const auto& instruction = code[i];
            bool ok = true;
            switch (instruction.op) {
            case kOpPushInteger:
                ok = PushInteger(instruction.index);
                break;
            case kOpPushReal:
                ok = PushReal(instruction.value);
                break;
            case kOpPushBoolean:
                ok = PushBoolean(instruction.index != 0);
                break;
            case kOpPushProcedure:
                // A procedure that ends its text runs at once (the program's outer braces).
                if (i + 1 == code.size())
                    ok = Run(size_t(instruction.index), depth + 1);
                else
                    ok = Push({kValueProcedure, instruction.index, 0});
                break;
            default:
                ok = Operate(instruction.op, depth);
                break;
            }
            if (!ok)
                return false;
        }
        return true;
    }

    int m_count = 0;
    CalculatorValue m_stack[kCalculatorStackSize];

private:
    CalculatorValue& Top(int k = 0) { return m_stack[m_count - 1 - k]; }
    bool Has(int n) const { return m_count >= n; }
    bool Numbers(int n)
    {
        if (!Has(n))
            return false;
        for (int k = 0; k < n; ++k)
            if (!Top(k).IsNumber())
                return false;
        return true;
    }
    bool Integers(int n)
    {
        if (!Has(n))
            return false;
        for (int k = 0; k < n; ++k)
            if (Top(k).kind != kValueInteger)
                return false;
        return true;
    }
    static bool Equal(const CalculatorValue& a, const CalculatorValue& b)
    {
        if (a.IsNumber() && b.IsNumber())
            return a.Number() == b.Number();
        if (a.kind == kValueBoolean && b.kind == kValueBoolean)
            return a.integer == b.integer;
        return false;
    }
    static double Power(double base, double exponent, bool& ok)
    {
        const double whole = std::trunc(exponent);
        if (std::fabs(exponent - whole) <= 1.1920929e-7 && std::fabs(whole) < 2147483647.0) {
            int64_t n = int64_t(whole);
            const bool negative = n < 0;
            if (negative)
                n = -n;
            double result = 1;
            double square = base;
            while (n) {
                if (n & 1)
                    result *= square;
                square *= square;
                n >>= 1;
            }
            return negative ? 1 / result : result;
        }
        if (!(base > 0)) {
            ok = false;
            return 0;
        }
        return std::pow(base, exponent);
    }

    bool Operate(int32_t op, int depth)
    {
        switch (op) {
        case kOpAbs:
        case kOpNeg:
        case kOpCeiling:
        case kOpFloor:
        case kOpRound:
        case kOpTruncate:
        case kOpCvi:
        case kOpCvr: {
            if (!Numbers(1))
                return false;
            CalculatorValue a = Top();
            --m_count;
            if (a.kind == kValueInteger) {
                const int64_t v = a.integer;
                if (op == kOpAbs)
                    return PushInteger(v < 0 ? -v : v);
                if (op == kOpNeg)
                    return PushInteger(-v);
                if (op == kOpCvr)
                    return PushReal(double(v));
                return PushInteger(v);
            }
            const double v = a.real;
            switch (op) {
            case kOpAbs:
                return PushReal(std::fabs(v));
            case kOpNeg:
                return PushReal(-v);
            case kOpCeiling:
                return PushReal(std::ceil(v));
            case kOpFloor:
                return PushReal(std::floor(v));
            case kOpRound:
                return PushReal(std::floor(v + 0.5));
            case kOpTruncate:
                return PushReal(std::trunc(v));
            case kOpCvi: {
                const double t = std::trunc(v);
                if (!(t >= -2147483648.0 && t <= 2147483647.0))
                    return false;
                return PushInteger(int64_t(t));
            }
            default:
                return PushReal(v);
            }
        }
        case kOpAdd:
        case kOpSub:
        case kOpMul:
        case kOpDiv: {
            if (!Numbers(2))
                return false;
            const CalculatorValue b = Top();
            const CalculatorValue a = Top(1);
            m_count -= 2;
            if (op != kOpDiv && a.kind == kValueInteger && b.kind == kValueInteger) {
                const uint32_t x = uint32_t(a.integer);
                const uint32_t y = uint32_t(b.integer);
                const uint32_t r = op == kOpAdd ? x + y : op == kOpSub ? x - y : x * y;
                return PushInteger(int32_t(r));
            }
            const double x = a.Number();
            const double y = b.Number();
            return PushReal(op == kOpAdd ? x + y : op == kOpSub ? x - y : op == kOpMul ? x * y : x / y);
        }
        case kOpIdiv:
        case kOpMod: {
            if (!Integers(2) || Top().integer == 0)
                return false;
            const int64_t b = Top().integer;
            const int64_t a = Top(1).integer;
            m_count -= 2;
            return PushInteger(op == kOpIdiv ? int64_t(int32_t(a / b)) : a % b);
        }
        case kOpSqrt: {
            if (!Numbers(1) || !(Top().Number() >= 0))
                return false;
            const double v = Top().Number();
            --m_count;
            return PushReal(std::sqrt(v));
        }
        case kOpSin:
        case kOpCos: {
            if (!Numbers(1))
                return false;
            const double radians = Top().Number() * 3.14159265358979323846 / 180;
            --m_count;
            return PushReal(op == kOpSin ? std::sin(radians) : std::cos(radians));
        }
        case kOpAtan: {
            if (!Numbers(2))
                return false;
            const double den = Top().Number();
            const double num = Top(1).Number();
            if (num == 0 && den == 0)
                return false;
            m_count -= 2;
            double angle = std::atan2(num, den) * 180 / 3.14159265358979323846;
            if (angle < 0)
                angle += 360;
            return PushReal(angle >= 360 ? 0 : angle);
        }
        case kOpExp: {
            if (!Numbers(2))
                return false;
            bool ok = true;
            const double value = Power(Top(1).Number(), Top().Number(), ok);
            if (!ok)
                return false;
            m_count -= 2;
            return PushReal(value);
        }
        case kOpLn:
        case kOpLog: {
            if (!Numbers(1) || !(Top().Number() > 0))
                return false;
            const double v = Top().Number();
            --m_count;
            return PushReal(op == kOpLn ? std::log(v) : std::log10(v));
        }
        case kOpEq:
        case kOpNe: {
            if (!Has(2))
                return false;
            const bool equal = Equal(Top(1), Top());
            m_count -= 2;
            return PushBoolean(op == kOpEq ? equal : !equal);
        }
        case kOpGt:
        case kOpGe:
        case kOpLt:
        case kOpLe: {
            if (!Numbers(2))
                return false;
            const double b = Top().Number();
            const double a = Top(1).Number();
            m_count -= 2;
            return PushBoolean(op == kOpGt ? a > b : op == kOpGe ? a >= b : op == kOpLt ? a < b : a <= b);
        }
        case kOpAnd:
        case kOpOr:
        case kOpXor: {
            if (!Has(2) || Top().kind != Top(1).kind || (Top().kind != kValueBoolean && Top().kind != kValueInteger))
                return false;
            const CalculatorValue b = Top();
            const CalculatorValue a = Top(1);
            m_count -= 2;
            const int32_t r = op == kOpAnd  ? (a.integer & b.integer)
                              : op == kOpOr ? (a.integer | b.integer)
                                            : (a.integer ^ b.integer);
            return a.kind == kValueBoolean ? PushBoolean(r != 0) : PushInteger(r);
        }
        case kOpNot: {
            if (!Has(1) || (Top().kind != kValueBoolean && Top().kind != kValueInteger))
                return false;
            const CalculatorValue a = Top();
            --m_count;
            return a.kind == kValueBoolean ? PushBoolean(a.integer == 0) : PushInteger(~a.integer);
        }
        case kOpBitshift: {
            if (!Integers(2))
                return false;
            const int32_t shift = Top().integer;
            const uint32_t a = uint32_t(Top(1).integer);
            m_count -= 2;
            if (shift >= 0)
                return PushInteger(int32_t(a << (shift % 32)));
            return PushInteger(int32_t(a) >> ((-int64_t(shift)) % 32));
        }
        case kOpPop:
            if (!Has(1))
                return false;
            --m_count;
            return true;
        case kOpExch:
            if (!Has(2))
                return false;
            std::swap(Top(), Top(1));
            return true;
        case kOpDup:
            return Has(1) && Push(Top());
        case kOpCopy: {
            if (!Integers(1))
                return false;
            const int32_t n = Top().integer;
            if (n < 0 || n > m_count - 1)
                return false;
            --m_count;
            const int start = m_count - n;
            for (int k = 0; k < n; ++k)
                if (!Push(m_stack[start + k]))
                    return false;
            return true;
        }
        case kOpIndex: {
            if (!Integers(1))
                return false;
            const int32_t n = Top().integer;
            if (n < 0 || n >= m_count - 1)
                return false;
            --m_count;
            return Push(Top(n));
        }
        case kOpRoll: {
            if (!Integers(2))
                return false;
            const int32_t n = Top(1).integer;
            int64_t j = Top().integer;
            if (n < 0 || n > m_count - 2)
                return false;
            m_count -= 2;
            if (n == 0)
                return true;
            j %= n;
            if (j < 0)
                j += n;
            if (j == 0)
                return true;
            CalculatorValue moved[kCalculatorStackSize];
            const int start = m_count - n;
            for (int k = 0; k < n; ++k)
                moved[(k + j) % n] = m_stack[start + k];
            for (int k = 0; k < n; ++k)
                m_stack[start + k] = moved[k];
            return true;
        }
        case kOpIf: {
            if (!Has(2) || Top().kind != kValueProcedure || Top(1).kind != kValueBoolean)
                return false;
            const int32_t procedure = Top().integer;
            const bool condition = Top(1).integer != 0;
            m_count -= 2;
            return !condition || Run(size_t(procedure), depth + 1);
        }
        case kOpIfelse: {
            if (!Has(3) || Top().kind != kValueProcedure || Top(1).kind != kValueProcedure ||
                Top(2).kind != kValueBoolean)
                return false;
            const int32_t second = Top().integer;
            const int32_t first = Top(1).integer;
            const bool condition = Top(2).integer != 0;
            m_count -= 3;
            return Run(size_t(condition ? first : second), depth + 1);
        }
        default:
            return false;
        }
    }

    const Procedures& m_procedures;
};

} // namespace

bool CompileCalculatorProgram(const std::string& text, Procedures& out)
{
    out.clear();
    out.emplace_back();
    CalculatorLexer lexer(text);
    if (!CompileProcedure(lexer, out, 0, 0)) {
        out.clear();
        return false;
    }
    return true;
}

bool PdfCalculatorFunction::Read(PdfDictionary& dictionary, const std::string& program)
{
    return ReadCommon(dictionary) && CompileCalculatorProgram(program, procedures);
}

bool PdfCalculatorFunction::Run(const double* inputs, double* outputs) const
{
    if (procedures.empty())
        return false;
    CalculatorMachine machine(procedures);
    for (int32_t i = 0; i < inputCount; ++i)
        if (!machine.PushReal(inputs[i]))
            return false;
    if (!machine.Run(0, 0) || machine.m_count < outputCount)
        return false;
    for (int32_t i = outputCount - 1; i >= 0; --i) {
        const CalculatorValue& value = machine.m_stack[--machine.m_count];
        if (value.IsNumber())
            outputs[i] = value.Number();
    }
    return true;
}

void PdfCalculatorFunction::Evaluate(double* inputs, double* outputs)
{
    if (valid)
        Run(inputs, outputs);
}

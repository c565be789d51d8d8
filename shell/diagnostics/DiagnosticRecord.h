// The texts a problem report carries: the diagnostic record of the system ("data") and the recorded
// fault ("rdf"). Neither names a secret setting.
#pragma once

class LString;

// "dump=<name>&" when a dump name is given, "memfrhp=%d&memfrlg=%d&" when withMemory, then the
// system record (osver, osbits, appbits, memphys, cpu, user, rdf, svnr, decoder, encoder, svar, vm)
// and "&pgsize=%d&pgused=%d". Not yet percent-encoded.
void BuildDiagnosticRecord(LString& out, const wchar_t* dumpName, bool withMemory, unsigned availablePhysicalMb,
                           unsigned largestFreeBlockMb);
// The recorded fault as "id=..&th=..&cs=..", each value percent-encoded and then the whole text again
// (at most 259 characters); empty when none was recorded. out holds 260 characters.
void FormatFaultRecord(wchar_t* out);

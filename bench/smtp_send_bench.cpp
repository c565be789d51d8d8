// Sending a message with a 10 MB attachment through the SMTP client to the loopback fake
// (testsupport/tls-fake.py) over STARTTLS with sign-in, beside swaks' time for the same message to the
// same server (bench/smtp-send-bench.sh times swaks and passes its figure).
// Usage: bench/smtp-send-bench.sh   (after scripts/build.sh x64 smtp_send_bench)
#include "BenchHarness.h"

#include "net/EmailMessage.h"
#include "net/SmtpClient.h"

#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/TlsFakeServer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    TlsFakeServer fake;
    if (!fake.Available()) {
        std::printf("smtp_send_bench: run through bench/smtp-send-bench.sh (no fake server)\n");
        return 1;
    }
    TrustedTestRoot root(fake);
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    const std::string host = fake.HostText("smtp");
    const std::string attachment = fake.PathOf("attachment.bin");
    EmailMessage message;
    message.recipients = L"bench@example.org";
    message.from = L"me@example.com";
    message.subject = L"Bench";
    message.body = L"Ten megabytes attached.";
    message.attachments.push_back(std::wstring(attachment.begin(), attachment.end()));
    message.mailHost = std::wstring(host.begin(), host.end());
    message.userName = L"user";
    message.password = L"secret";
    message.allowDirect = false;
    message.useTls = true;
    LNullTaskContext task;
    int failures = 0;
    const double ms = bench::BestMs(3, [&] { failures += SendEmailSmtp(task, message) != 0; });
    std::printf("%-40s %9.1f ms", "10 MB attachment over STARTTLS", ms);
    bench::EndLineWithPeer("swaks", bench::Option(argc, argv, "--swaks-ms"), ms);
    if (failures)
        std::printf("smtp_send_bench: %d sends failed\n", failures);
    return failures ? 1 : 0;
}

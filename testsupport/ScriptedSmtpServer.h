// A scripted SMTP server on the loopback for tests: a greeting, the replies the test sets for each
// command, and every line the client sent (message lines too) kept in order.
#pragma once

#include "testsupport/LoopbackServer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The replies of a scripted SMTP server: for each command (matched by the start of its line) the
// replies of its successive uses, the last one repeated.
struct SmtpReplies {
    std::string greeting = "220 test ready";
    std::map<std::string, std::vector<std::string>> replies;
    std::string dataEnd = "250 2.0.0 queued";

    std::string ReplyTo(const std::string& line)
    {
        std::string upper = line;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        for (auto& [command, answers] : replies)
            if (upper.rfind(command, 0) == 0 && !answers.empty()) {
                const std::string answer = answers.front();
                if (answers.size() > 1)
                    answers.erase(answers.begin());
                return answer;
            }
        static const std::pair<const char*, const char*> kDefaults[] = {{"EHLO", "250-test\r\n250 8BITMIME"},
                                                                        {"HELO", "250 test"},
                                                                        {"DATA", "354 go ahead"},
                                                                        {"QUIT", "221 bye"},
                                                                        {"STARTTLS", "454 not now"}};
        for (const auto& [command, answer] : kDefaults)
            if (upper.rfind(command, 0) == 0)
                return answer;
        return "250 OK";
    }
};

// A scripted SMTP server: every connection gets the greeting and the replies; the lines it received
// (message lines included) are the server's Requests().
class ScriptedSmtp {
public:
    explicit ScriptedSmtp(SmtpReplies replies)
            : m_replies(std::move(replies)), m_server([this](LoopbackPeer& peer) { Serve(peer); })
    {}
    LoopbackServer& Server() { return m_server; }
    std::vector<std::string> Lines() { return m_server.Requests(); }
    bool Received(const std::string& line)
    {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

private:
    void Serve(LoopbackPeer& peer)
    {
        peer.Send(m_replies.greeting + "\r\n");
        std::string line;
        while (peer.ReadLine(line)) {
            std::string answer;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                answer = m_replies.ReplyTo(line);
            }
            peer.Send(answer + "\r\n");
            if (line == "QUIT")
                return;
            if (line == "DATA" && answer.rfind("354", 0) == 0) {
                while (peer.ReadLine(line) && line != ".") {
                }
                peer.Send(m_replies.dataEnd + "\r\n");
            }
        }
    }

    std::mutex m_lock;
    SmtpReplies m_replies;
    LoopbackServer m_server;
};

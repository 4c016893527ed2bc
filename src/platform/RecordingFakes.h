#pragma once

#include "platform/Opener.h"
#include "platform/ProcessRunner.h"

#include <QList>
#include <QSet>

#include <deque>

// Stand-ins for tests: they remember what would have started or opened and start nothing.

class RecordingProcessRunner : public ProcessRunner {
public:
    QList<ProcessRequest> requests;
    // Answers in order; when none is left, a started process that ended with code 0.
    std::deque<ProcessResult> answers;

    ProcessResult run(const ProcessRequest& request) override
    {
        requests.append(request);
        if (!answers.empty()) {
            ProcessResult r = answers.front();
            answers.pop_front();
            return r;
        }
        ProcessResult r;
        r.started = true;
        r.finished = request.wait;
        r.exitCode = 0;
        return r;
    }
    // The process ids that count as running; a test removes one to end that program.
    QSet<qint64> running;
    bool isRunning(qint64 processId) const override { return running.contains(processId); }
};

class RecordingOpener : public Opener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
};

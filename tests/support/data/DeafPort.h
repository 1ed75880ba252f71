#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A port that takes no link: its one place in the queue is taken, so a new
// client's knock goes unanswered.
class DeafPort {
public:
    DeafPort()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        for (int& filler : fillers_)
            ::connect(filler, reinterpret_cast<sockaddr*>(&a), size);
        port = ntohs(a.sin_port);
    }
    ~DeafPort()
    {
        for (int filler : fillers_)
            ::close(filler);
        ::close(listener_);
    }
    int port = 0;

private:
    int listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int fillers_[2] = {::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0), ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)};
};

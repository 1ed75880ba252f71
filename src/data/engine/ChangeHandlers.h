#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Who hears of other connections' commits to one database. A subscription
// ends when its holder drops it, and may outlive the connection it was made on.
class ChangeHandlers {
public:
    // table: the SQL name of the table that changed ("schema"."table"), or
    // empty when the database tells only that something in it changed.
    using Handler = std::function<void(const QString& table)>;
    using Subscription = std::shared_ptr<Handler>;

    ChangeHandlers() = default;
    ChangeHandlers(const ChangeHandlers&) = delete;
    ChangeHandlers& operator=(const ChangeHandlers&) = delete;
    // A subscription whose connection is gone holds an empty handler.
    ~ChangeHandlers()
    {
        for (const auto& w : list_)
            if (const Subscription s = w.lock())
                *s = nullptr;
    }

    Subscription add(Handler h)
    {
        auto s = std::make_shared<Handler>(std::move(h));
        list_.push_back(s);
        return s;
    }

    void tell(const QString& table)
    {
        // A handler may drop its own or another's subscription while it runs.
        const std::vector<std::weak_ptr<Handler>> now = list_;
        for (const auto& w : now)
            if (const Subscription s = w.lock(); s && *s)
                (*s)(table);
        std::erase_if(list_, [](const std::weak_ptr<Handler>& w) { return w.expired(); });
    }

private:
    std::vector<std::weak_ptr<Handler>> list_;
};

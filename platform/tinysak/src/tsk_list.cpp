/*
 * Keeps a queue of opaque non-null pointers in a std::deque, appended at the back and taken from
 * the front. The list frees the pointers only through a callback given to clear or destroy. Create
 * and push report allocation failure with null or -1 instead of throwing.
 */
#include "tsk_list.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <new>

struct tsk_list_s
{
    std::deque<void*> items;
};

tsk_list_t* tsk_list_create(void)
{
    return new (std::nothrow) tsk_list_s;
}

void tsk_list_destroy(tsk_list_t** list, tsk_list_free_f free_data)
{
    if (!list || !*list)
        return;
    tsk_list_clear(*list, free_data);
    delete *list;
    *list = nullptr;
}

int tsk_list_push_back_data(tsk_list_t* list, void* data)
{
    // Null data is refused, so a null from pop or front always means the list is empty.
    if (!list || !data)
        return -1;
    try {
        list->items.push_back(data);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

void* tsk_list_pop_front_data(tsk_list_t* list)
{
    if (!list || list->items.empty())
        return nullptr;
    void* data = list->items.front();
    list->items.pop_front();
    return data;
}

int tsk_list_remove_data(tsk_list_t* list, const void* data)
{
    if (!list || !data)
        return -1;
    // Searching backwards removes the last copy of a pointer pushed twice; next(found).base() is
    // the forward iterator to that same element.
    const auto found = std::find(list->items.rbegin(), list->items.rend(), data);
    if (found == list->items.rend())
        return -1;
    list->items.erase(std::next(found).base());
    return 0;
}

void* tsk_list_front_data(const tsk_list_t* list)
{
    return (list && !list->items.empty()) ? list->items.front() : nullptr;
}

size_t tsk_list_count(const tsk_list_t* list)
{
    return list ? list->items.size() : 0;
}

void tsk_list_clear(tsk_list_t* list, tsk_list_free_f free_data)
{
    if (!list)
        return;
    // The items are moved out before any is freed, so a free callback that reads this list sees it
    // empty.
    std::deque<void*> items;
    items.swap(list->items);
    if (free_data) {
        for (void* data : items)
            free_data(data);
    }
}

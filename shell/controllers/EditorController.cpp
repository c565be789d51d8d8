#include "shell/controllers/EditorControllers.h"

const CommandRow* EditorController::FindRow(int id) const
{
    size_t count = 0;
    const CommandRow* rows = Rows(count);
    for (size_t i = 0; i < count; ++i)
        if (id >= rows[i].first && id <= rows[i].last)
            return &rows[i];
    return nullptr;
}

bool EditorController::Run(int id)
{
    const CommandRow* row = FindRow(id);
    if (!row)
        return false;
    if (!row->available || row->available(m_editor))
        row->run(m_editor, id);
    return true;
}

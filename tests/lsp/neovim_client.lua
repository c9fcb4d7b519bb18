-- Driven by neovim_test.py: opens the script in a real client (Neovim's own LSP client,
-- started on vortan --lsp), waits for the diagnostics, then goes to the definition of the
-- name under the cursor, and writes what it saw as JSON.
local env = vim.fn.environ()
local result = {}
local call_line, call_col = tonumber(env.CALL_LINE), tonumber(env.CALL_COL)

vim.cmd("edit " .. vim.fn.fnameescape(env.LSP_SCRIPT))
local id = vim.lsp.start_client({ name = "vortan", cmd = { env.VORTAN, "--lsp" }, root_dir = vim.fn.getcwd() })
vim.lsp.buf_attach_client(0, id)

result.diagnostics_seen = vim.wait(10000, function() return #vim.diagnostic.get(0) > 0 end, 50)
result.diagnostics = {}
for _, d in ipairs(vim.diagnostic.get(0)) do
  table.insert(result.diagnostics, { lnum = d.lnum, col = d.col, message = d.message })
end

vim.api.nvim_win_set_cursor(0, { call_line, call_col })
vim.lsp.buf.definition()
result.jumped = vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= call_line end, 50)
result.cursor = vim.api.nvim_win_get_cursor(0)

local out = io.open(env.LSP_RESULT, "w")
out:write(vim.fn.json_encode(result))
out:close()
vim.cmd("qall!")

-- Neovim's own client against `scenario-tool lsp`: open a text, wait for its
-- diagnostics, ask for a hover, and write what the editor holds to a file.
--   SCENARIO_TOOL  the scenario-tool executable
--   SCENARIO_TEXT  the text to open
--   SCENARIO_OUT   where to write the result
local tool = os.getenv('SCENARIO_TOOL')
local text = os.getenv('SCENARIO_TEXT')
local out = os.getenv('SCENARIO_OUT')
local lines = {}

local function finish(status)
  vim.fn.writefile(lines, out)
  vim.cmd(status == 0 and 'qall!' or 'cquit! ' .. status)
end

vim.cmd('edit ' .. vim.fn.fnameescape(text))
local buf = vim.api.nvim_get_current_buf()
local ended = false
local client = vim.lsp.start_client({
  name = 'scenario',
  cmd = { tool, 'lsp' },
  root_dir = vim.fn.fnamemodify(text, ':h'),
  on_exit = function() ended = true end,
})
if not client then
  table.insert(lines, 'the client did not start')
  finish(1)
end
vim.lsp.buf_attach_client(buf, client)

-- Waits until `done()` holds, for as long as that takes: the end of the
-- server, not a time limit, is what fails a wait (the script that runs this
-- bounds the whole session).
local function wait_for(what, done)
  while not done() do
    if ended then
      table.insert(lines, 'the server ended while waiting for ' .. what)
      finish(1)
    end
    vim.wait(1000, done, 20)
  end
end

wait_for('diagnostics', function() return #vim.diagnostic.get(buf) > 0 end)
local severity = { 'error', 'warning', 'information', 'hint' }
local diagnostics = vim.diagnostic.get(buf)
table.sort(diagnostics, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
for _, d in ipairs(diagnostics) do
  -- Lines and columns as the editor shows them: from 1, the column in bytes of the buffer's UTF-8.
  table.insert(lines, string.format('%d:%d-%d: %s %s: %s', d.lnum + 1, d.col + 1, d.end_col + 1,
    severity[d.severity], tostring(d.code), d.message))
end

-- A hover on the first diagnostic's value.
local first = diagnostics[1]
local line_text = vim.api.nvim_buf_get_lines(buf, first.lnum, first.lnum + 1, false)[1]
local character = vim.str_utfindex(line_text, first.col)
local answer
vim.lsp.buf_request(buf, 'textDocument/hover', {
  textDocument = { uri = vim.uri_from_bufnr(buf) },
  position = { line = first.lnum, character = character },
}, function(err, result) answer = { err = err, result = result } end)
wait_for('the hover', function() return answer ~= nil end)
if answer.result then
  table.insert(lines, 'hover:')
  for _, l in ipairs(vim.split(answer.result.contents.value, '\n', true)) do table.insert(lines, l) end
end

vim.lsp.stop_client(client)
while not ended do vim.wait(1000, function() return ended end, 20) end
finish(0)

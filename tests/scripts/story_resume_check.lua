-- Checks, for the whole-program story test, that a loaded story went on with the statement after the one
-- that was waiting when the game was saved, and that the stage showed what had been saved.
--
--   lua5.1 story_resume_check.lua SCRIPTS SAVED RESUMED
--
-- SCRIPTS is the game's script folder, SAVED the save file written while the chapter waited for a click,
-- RESUMED a save file written after that game was loaded and had gone on to its next click wait.
--
-- The chapter's statements after the saved one are played on a model of the stage that keeps what a save
-- records (pictures per layer, speaker, text, music), starting from the saved record, until the first
-- statement that waits for a click. RESUMED must hold exactly that state, with the position after that
-- statement. Prints what it found; exits with 1 on a mismatch.

local scripts, savedFile, resumedFile = arg[1], arg[2], arg[3]

local function fail(text)
    io.stderr:write('story_resume_check: ' .. text .. '\n')
    os.exit(1)
end

local function readFile(path)
    local file = io.open(path, 'rb')
    if not file then fail('cannot read ' .. path) end
    local text = file:read('*a')
    file:close()
    return text
end

-- The values under StoryData of a save file, by element name.
local function storyRecord(path)
    local xml = readFile(path)
    local story = xml:match('<StoryData>(.*)</StoryData>')
    if not story then fail(path .. ' has no StoryData') end
    local record = {}
    for name, value in story:gmatch('<(%w+) value="([^"]*)"') do
        value = value:gsub('&#x0A;', '\n'):gsub('&#x0D;', '\r'):gsub('&quot;', '"'):gsub('&apos;', "'")
            :gsub('&lt;', '<'):gsub('&gt;', '>'):gsub('&amp;', '&')
        record[name] = value
    end
    return record
end

-- The chapter's statements, cut at every ";" as the game cuts them (numbered from 0).
local function statementsOf(path)
    local statements = {}
    local text = readFile(path)
    local start = 1
    while true do
        local cut = text:find(';', start, true)
        if not cut then
            local rest = text:sub(start)
            if rest ~= '' then table.insert(statements, rest) end
            break
        end
        table.insert(statements, text:sub(start, cut - 1))
        start = cut + 1
    end
    return statements
end

local saved = storyRecord(savedFile)
local resumed = storyRecord(resumedFile)
local statements = statementsOf(scripts .. '/' .. saved.ScriptName)
local savedLine = tonumber(saved.ScriptLine)

-- ---- the model of the stage --------------------------------------------------------------------------------

local state = {
    layers = {BackGround = saved.BackGroundName, Left = saved.LeftName, Mid = saved.MidName, Right = saved.RightName},
    speaker = saved.RoleName,
    -- What the page holds for sure, and what it holds once every text given so far is typed (text that
    -- nobody waits for may be cut short by the next animation).
    typed = saved.Text,
    text = saved.Text,
    music = saved.MusicName,
    clickWait = false,
}
-- A page that was waiting to be cleared goes with the click it waits for again after the load.
if saved.TextClearPending == '1' then state.typed, state.text = '', '' end

local layerOf = {[0] = 'Left', [1] = 'Left', [2] = 'Mid', [3] = 'Right', [4] = 'BackGround'}
local ignored = function() end
GUI = setmetatable({
    Music = function(name) state.music = name end,
    ShowImage = function(name, position)
        if position == 5 then
            state.layers.Left, state.layers.Mid, state.layers.Right = '', '', ''
        elseif layerOf[position] then
            state.layers[layerOf[position]] = name
        end
    end,
    ShowText = function(text, mode)
        state.text = state.text .. text
        if mode ~= 0 then state.typed = state.text end
        if mode == 2 then state.clickWait = true end
    end,
    ShowRoleName = function(name) state.speaker = name end,
    ClearText = function() state.clickWait = true end,
    NextScene = function() fail('the model does not follow the chapter into the next one') end,
}, {__index = function() return ignored end})
DataLib = setmetatable({}, {__index = function() return ignored end})

-- The helpers the chapters use come with the dialog look.
local helpers = assert(loadstring(readFile(scripts .. '/AVGInit.lua'), 'AVGInit.lua'))
helpers()

-- ---- the check ---------------------------------------------------------------------------------------------

local function isClickWait(statement)
    return statement:find('GUI%.ClearText%(') or statement:find("GUI%.ShowText%(%b'',%s*2%)")
end

if not savedLine or savedLine < 1 or not statements[savedLine] then fail('the saved position is ' .. tostring(saved.ScriptLine)) end
if not isClickWait(statements[savedLine]) then
    fail('the game was not saved at a click wait: statement ' .. (savedLine - 1) .. ' is' .. statements[savedLine])
end

local index = savedLine
while true do
    local statement = statements[index + 1]
    if not statement then fail('the chapter ended without another click wait') end
    local chunk = assert(loadstring(statement, 'statement ' .. index))
    chunk()
    if state.clickWait then break end
    index = index + 1
end

local function withoutBreaks(text) return (text:gsub('\n', '')) end
local problems = {}
local function expect(what, wanted, found)
    if wanted ~= found then
        table.insert(problems, what .. ': expected "' .. tostring(wanted) .. '", found "' .. tostring(found) .. '"')
    end
end
expect('ScriptName', saved.ScriptName, resumed.ScriptName)
expect('ScriptLine', tostring(index + 1), resumed.ScriptLine)
local shown = withoutBreaks(resumed.Text or '')
local typed, full = withoutBreaks(state.typed), withoutBreaks(state.text)
if shown:sub(1, #typed) ~= typed or full:sub(1, #shown) ~= shown then
    table.insert(problems, 'Text: expected "' .. full .. '" (at least "' .. typed .. '"), found "' .. shown .. '"')
end
expect('RoleName', state.speaker, resumed.RoleName)
expect('BackGroundName', state.layers.BackGround, resumed.BackGroundName)
expect('LeftName', state.layers.Left, resumed.LeftName)
expect('MidName', state.layers.Mid, resumed.MidName)
expect('RightName', state.layers.Right, resumed.RightName)
expect('MusicName', state.music, resumed.MusicName)
if #problems > 0 then fail(table.concat(problems, '\n  ')) end
print(('story_resume_check: saved waiting at statement %d, went on with statement %d, next waited at %d'):format(
    savedLine - 1, savedLine, index))

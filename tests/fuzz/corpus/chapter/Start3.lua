-- Cuts that Lua does not see: a ";" inside a text and inside a comment.
GUI.ShowText('一;二', 1);
-- a comment; with a cut
Speaker('格伦');
for i = 1, 10 do x = (x or 0) + i end;
error('a statement that fails');
while true do end;
y = ("a"):rep(10);

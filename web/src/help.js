// The help panel: the keys, the examples with the line each one's opening remark gives, and
// the built-in commands with their signatures and descriptions as the program lists them
// (builtins.json, made at build time from the program's own list), filtered as one types.
const $ = (id) => document.getElementById(id);

// The descriptions are written for the documentation: `code` and **strong** are kept as such.
function described(text) {
  const fragment = document.createDocumentFragment();
  for (const part of text.split(/(`[^`]+`|\*\*[^*]+\*\*)/)) {
    if (part.startsWith("`") && part.endsWith("`") && part.length > 1) {
      const code = document.createElement("code");
      code.textContent = part.slice(1, -1);
      fragment.append(code);
    } else if (part.startsWith("**") && part.endsWith("**") && part.length > 3) {
      const strong = document.createElement("strong");
      strong.textContent = part.slice(2, -2);
      fragment.append(strong);
    } else if (part) {
      fragment.append(part);
    }
  }
  return fragment;
}

function listExamples(examples, onExample) {
  const list = $("help-examples");
  list.textContent = "";
  for (const example of examples) {
    const item = document.createElement("li");
    const open = document.createElement("button");
    open.textContent = example.name;
    open.onclick = () => onExample(example);
    item.append(open, " ", example.summary);
    list.append(item);
  }
}

function listBuiltins(builtins) {
  const list = $("help-builtins");
  list.textContent = "";
  for (const builtin of builtins) {
    const item = document.createElement("li");
    item.dataset.name = builtin.name;
    const signature = document.createElement("code");
    signature.className = "signature";
    signature.textContent = builtin.signature;
    item.append(signature);
    if (builtin.description) {
      const description = document.createElement("div");
      description.className = "description";
      description.append(described(builtin.description));
      item.append(description);
    }
    list.append(item);
  }
}

function filterBuiltins(text) {
  const wanted = text.trim().toLowerCase();
  for (const item of $("help-builtins").children) {
    item.hidden = wanted !== "" && !item.textContent.toLowerCase().includes(wanted);
  }
}

export function setUpHelp({ builtins, examples, onExample }) {
  listExamples(examples, (example) => {
    onExample(example);
    $("help").hidden = true;
  });
  listBuiltins(builtins);
  $("help-filter").oninput = (event) => filterBuiltins(event.target.value);
  $("help-button").onclick = () => {
    $("help").hidden = !$("help").hidden;
    if (!$("help").hidden) $("help-filter").focus();
  };
  $("help-close").onclick = () => ($("help").hidden = true);
}

// Light or dark: the system's choice (prefers-color-scheme) until the toggle is used, then the
// one chosen, remembered in the browser. The colours themselves are the style sheet's.
import { HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { tags } from "@lezer/highlight";

const THEME_KEY = "vortan.theme";
const systemDark = matchMedia("(prefers-color-scheme: dark)");

function chosenTheme() {
  try {
    return localStorage.getItem(THEME_KEY);
  } catch {
    return null;
  }
}

export function effectiveTheme() {
  return document.documentElement.dataset.theme ?? (systemDark.matches ? "dark" : "light");
}

function labelToggle(button) {
  const other = effectiveTheme() === "dark" ? "light" : "dark";
  button.textContent = other === "dark" ? "Dark mode" : "Light mode";
  button.title = `Switch to the ${other} colours (remembered in this browser)`;
}

export function setUpTheme(button) {
  const chosen = chosenTheme();
  if (chosen === "dark" || chosen === "light") document.documentElement.dataset.theme = chosen;
  labelToggle(button);
  systemDark.addEventListener("change", () => labelToggle(button));
  button.onclick = () => {
    const next = effectiveTheme() === "dark" ? "light" : "dark";
    document.documentElement.dataset.theme = next;
    try {
      localStorage.setItem(THEME_KEY, next);
    } catch {
      // chosen for this visit only
    }
    labelToggle(button);
  };
}

// The editor's colours for the script's words, from the style sheet's variables, so that they
// follow the theme.
export const themedHighlighting = syntaxHighlighting(
  HighlightStyle.define([
    { tag: tags.keyword, color: "var(--code-keyword)" },
    { tag: tags.typeName, color: "var(--code-type)" },
    { tag: tags.atom, color: "var(--code-atom)" },
    { tag: tags.number, color: "var(--code-number)" },
    { tag: tags.string, color: "var(--code-string)" },
    { tag: tags.comment, color: "var(--code-comment)" },
    { tag: tags.function(tags.variableName), color: "var(--code-function)" },
  ]),
);

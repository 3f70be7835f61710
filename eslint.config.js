// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers
// ESLint over the web page's script (ES modules in a browser) and its unit tests (node).
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['build*/**', 'node_modules/**']},
  js.configs.recommended,
  {
    rules: {
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-unused-vars': ['error', {args: 'after-used'}],
    },
  },
  {
    files: ['ui/platform/web/page/**/*.js'],
    languageOptions: {globals: {...globals.browser}},
  },
  {
    // Run before emscripten's own code, which defines Module.
    files: ['ui/platform/web/pre.js'],
    languageOptions: {sourceType: 'script', globals: {Module: 'writable'}},
  },
  {
    files: ['tests/web/page/**/*.js', 'eslint.config.js'],
    languageOptions: {globals: {...globals.node}},
  },
];

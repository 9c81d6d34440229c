// The head every action card shares: its number, its title, the findings
// about the whole action, and the move and remove buttons.
import { html, nothing, type TemplateResult } from 'lit-html';
import type { App } from '../../app/app';
import { moveAction, removeAction } from '../../app/project/editor';
import { actionProblemCountText, cardSentences } from '../../app/problems/marks';
import type { ProjectAction } from '../../core';

/** A finding's sentences under what it concerns, in the notices' error colour. */
export function problemTextView(id: string, sentences: readonly string[]) {
  return html`<p class="problem-text" id=${id}>${sentences.join(' ')}</p>`;
}

export function cardHeadView(
  app: App,
  action: ProjectAction,
  index: number,
  count: number,
  title: TemplateResult,
) {
  const problems = actionProblemCountText(app.page, action.id);
  const sentences = cardSentences(app.page, action.id);
  return html`<div class="action-card-head"><span class="step-number">${index + 1}</span><div class="action-card-title">${title}${sentences.length === 0 ? nothing : problemTextView(`action-${index}-problem`, sentences)}</div>${problems === undefined ? nothing : html`<span class="problem-count">${problems}</span>`}<div class="card-buttons"><button type="button" class="icon-button" data-move-action=${action.id} data-direction="-1" aria-label="Move action up" ?disabled=${index === 0} @click=${() => moveAction(app, action.id, -1, index)}>↑</button><button type="button" class="icon-button" data-move-action=${action.id} data-direction="1" aria-label="Move action down" ?disabled=${index === count - 1} @click=${() => moveAction(app, action.id, 1, index)}>↓</button><button type="button" class="icon-button" data-remove-action=${action.id} aria-label="Remove action" @click=${() => removeAction(app, action.id, index)}>×</button></div></div>`;
}

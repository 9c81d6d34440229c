// "Your builds": the signed-in account's staged builds with their QR code and
// delete buttons, and the question a delete asks first.
import { html, nothing } from 'lit-html';
import { repeat } from 'lit-html/directives/repeat.js';
import type { App } from '../../app/app';
import {
  askToDeleteBuild,
  confirmDeleteBuild,
  keepBuild,
  showMoreBuilds,
  visibleBuildList,
} from '../../app/builds/build-list';
import { appleActionCountText, buildSizeText, buildTimeText } from '../../app/builds/build-texts';
import { showBuildQrCode } from '../../app/builds/phone-link';
import type { BuildSummary } from '../../cloud/builds';

function buildItemView(app: App, build: BuildSummary) {
  const size = buildSizeText(build.sizeBytes);
  const facts = [buildTimeText(build.createdAt), appleActionCountText(build.actionCount)];
  if (size !== undefined) facts.push(size);
  return html`<li class="build-item" data-build-id=${build.id}>
    <div class="build-item-text"><strong>${build.name}</strong><span class="small">${facts.join(' · ')}</span></div>
    <div class="build-item-buttons">
      <button type="button" class="secondary-button" data-show-qr=${build.id} @click=${() => void showBuildQrCode(app, build.id)}>Show QR code</button>
      <button type="button" class="text-button" data-delete-build=${build.id} @click=${() => askToDeleteBuild(app, build.id)}>Delete</button>
    </div>
  </li>`;
}

export function buildListView(app: App) {
  const list = visibleBuildList(app.page);
  if (list === undefined) return nothing;
  const empty = list.loaded && list.items.length === 0;
  return html`<section id="builds-section" class="builds-section" aria-labelledby="builds-title" aria-busy=${list.loading ? 'true' : 'false'}>
    <h3 id="builds-title">Your builds</h3>
    ${empty ? html`<p class="small">No builds staged yet.</p>` : nothing}
    ${
      list.items.length === 0
        ? nothing
        : html`<ol class="build-list">${repeat(
            list.items,
            (build) => build.id,
            (build) => buildItemView(app, build),
          )}</ol>`
    }
    ${list.hasMore ? html`<button type="button" class="secondary-button" id="builds-more-button" ?disabled=${list.loading} @click=${() => void showMoreBuilds(app)}>Show more</button>` : nothing}
  </section>`;
}

/** Asked in the page, never in the engine's own box, which the host cannot style or test. */
export function deleteBuildDialogView(app: App) {
  const pending = visibleBuildList(app.page)?.pendingDelete;
  if (pending === undefined) return nothing;
  return html`<div class="dialog-backdrop" @keydown=${(event: KeyboardEvent) => event.key === 'Escape' && keepBuild(app)}>
    <div class="dialog" id="delete-build-dialog" role="alertdialog" aria-modal="true" aria-labelledby="delete-build-question">
      <p id="delete-build-question">${pending.question}</p>
      <div class="dialog-buttons">
        <button type="button" class="secondary-button" id="delete-build-keep" data-autofocus @click=${() => keepBuild(app)}>Keep</button>
        <button type="button" class="primary-button danger-button" id="delete-build-confirm" @click=${() => void confirmDeleteBuild(app)}>Delete</button>
      </div>
    </div>
  </div>`;
}

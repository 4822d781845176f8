// The preview frame runs engine or imported HTML in an opaque origin: it can
// neither reach this page nor its command bridge. This small script, added to
// the frame's own document, is the only way in and out: it marks the current
// slide when asked and reports the slides' layout attributes.

import { isObject } from "../../../lib/json";
import type { SlideLayoutAttributes } from "../../model/office/layoutFindings";

export const LAYOUT_MESSAGE = "tavo-presentation-layout";
export const SLIDE_MESSAGE = "tavo-presentation-slide";

const BRIDGE = `(function(){
var host=window.parent;
function report(){
var slides=document.querySelectorAll('.slide'),out=[];
for(var i=0;i<slides.length;i++){var d=slides[i].dataset;out.push({layoutStatus:d.layoutStatus,slide:d.slide,slideId:d.slideId,layoutFindings:d.layoutFindings,layoutDetails:d.layoutDetails});}
host.postMessage({type:'${LAYOUT_MESSAGE}',slides:out},'*');
}
window.addEventListener('message',function(event){
if(event.source!==host||!event.data||event.data.type!=='${SLIDE_MESSAGE}')return;
try{var slides=document.querySelectorAll('.slide'),index=event.data.index,count=event.data.count;
for(var i=0;i<slides.length;i++)slides[i].classList.toggle('is-active',i===index);
var progress=document.querySelector('.progress');
if(progress&&count>0)progress.style.setProperty('--progress',((index+1)/count*100)+'%');}catch(e){}
});
window.addEventListener('tavo:presentation-layout',report);
window.addEventListener('load',function(){report();setTimeout(report,80);});
})();`;

/** The document the frame shows: the HTML as given, and the bridge after it. */
export const frameDocument = (html: string): string => `${html}\n<script>${BRIDGE}</script>`;

const optionalText = (value: unknown): value is string | undefined => value === undefined || typeof value === "string";

/**
 * The slides of a layout report in the expected shape; null for a report
 * that cannot be read, undefined for a message that is not one.
 */
export function readLayoutMessage(data: unknown): SlideLayoutAttributes[] | null | undefined {
  if (!isObject(data) || data.type !== LAYOUT_MESSAGE) return undefined;
  if (!Array.isArray(data.slides)) return null;
  const slides: SlideLayoutAttributes[] = [];
  for (const entry of data.slides) {
    if (!isObject(entry)) return null;
    const { layoutStatus, slide, slideId, layoutFindings, layoutDetails } = entry;
    if (![layoutStatus, slide, slideId, layoutFindings, layoutDetails].every(optionalText)) return null;
    slides.push({ layoutStatus, slide, slideId, layoutFindings, layoutDetails } as SlideLayoutAttributes);
  }
  return slides;
}

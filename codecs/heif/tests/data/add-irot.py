# Adds an "irot" property (angle code given) to the primary item of a HEIF file written by heif-enc.
import struct,sys
src,dst,angle=sys.argv[1],sys.argv[2],int(sys.argv[3])
d=bytearray(open(src,'rb').read())
def boxes(a,b):
    while a<b:
        sz,t=struct.unpack('>I4s',d[a:a+8]); yield a,sz,t; a+=sz
top={t:(a,sz) for a,sz,t in boxes(0,len(d))}
ma,msz=top[b'meta']
meta={t:(a,sz) for a,sz,t in boxes(ma+12,ma+msz)}
pa,psz=meta[b'iprp']
prp={t:(a,sz) for a,sz,t in boxes(pa+8,pa+psz)}
ca,csz=prp[b'ipco']; ia,isz=prp[b'ipma']
count=sum(1 for _ in boxes(ca+8,ca+csz))
primary=struct.unpack('>H',d[meta[b'pitm'][0]+12:meta[b'pitm'][0]+14])[0]
# ipma: rebuild with the new association on the primary item
ver=d[ia+8]; flags=int.from_bytes(d[ia+9:ia+12],'big')
n=struct.unpack('>I',d[ia+12:ia+16])[0]; p=ia+16; out=bytearray(d[ia+8:ia+16])
for _ in range(n):
    idb=2 if ver==0 else 4
    iid=int.from_bytes(d[p:p+idb],'big'); cnt=d[p+idb]; p+=idb+1
    w=2 if flags&1 else 1
    assoc=d[p:p+cnt*w]; p+=cnt*w
    if iid==primary:
        cnt+=1; assoc+= ((0x0000|(count+1)).to_bytes(2,'big') if w==2 else bytes([count+1]))
    out+=iid.to_bytes(idb,'big')+bytes([cnt])+assoc
newipma=struct.pack('>I4s',len(out)+8,b'ipma')+out
irot=struct.pack('>I4sB',9,b'irot',angle)
delta=len(irot)+len(newipma)-isz
newipco=struct.pack('>I4s',csz+9,b'ipco')+d[ca+8:ca+csz]+irot
newiprp=struct.pack('>I4s',psz+delta,b'iprp')+newipco+newipma
# iloc: shift file offsets of construction method 0 items by delta
la,lsz=meta[b'iloc']; il=bytearray(d[la:la+lsz])
v=il[8]; os_,ls=il[12]>>4,il[12]&15; bs,xs=il[13]>>4,il[13]&15
q=14; n=struct.unpack('>H' if v<2 else '>I',il[q:q+(2 if v<2 else 4)])[0]; q+=2 if v<2 else 4
for _ in range(n):
    q+=2 if v<2 else 4
    method=0
    if v in (1,2): method=struct.unpack('>H',il[q:q+2])[0]&15; q+=2
    q+=2
    base=int.from_bytes(il[q:q+bs],'big') if bs else 0; bq=q; q+=bs
    ec=struct.unpack('>H',il[q:q+2])[0]; q+=2
    shifted=False
    if method==0 and bs:
        il[bq:bq+bs]=(base+delta).to_bytes(bs,'big'); shifted=True
    for _ in range(ec):
        if v in (1,2) and xs: q+=xs
        if method==0 and not shifted:
            off=int.from_bytes(il[q:q+os_],'big'); il[q:q+os_]=(off+delta).to_bytes(os_,'big')
        q+=os_+ls
metaout=bytearray(d[ma:ma+msz])
metaout[la-ma:la-ma+lsz]=il
metaout=metaout[:pa-ma]+newiprp+metaout[pa-ma+psz:]
metaout[0:4]=struct.pack('>I',len(metaout))
res=d[:ma]+metaout+d[ma+msz:]
open(dst,'wb').write(res)

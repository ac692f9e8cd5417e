// Provider and client fields of the current note, cleaned and checked. A
// check that fails reports and marks the batch, and the getter still answers
// what it found: a generator collects every problem of a batch in one run.
#include <platform/inscricao.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QRegularExpression>

#include "ZuliGerarArqRPSContexto.h"
#include "ZuliNfseClasses.h"

using namespace platform;

namespace zuli::rps {

namespace {

#define RPS(c, ix) Campo((c).curCFGESCRITORIO.get(), (c).ix, #ix)
#define ITEM(c, ix) Campo((c).curSERVICONOTAITEM.get(), (c).ix, #ix)
#define COMPL(c, ix) Campo((c).curSERVICONOTACOMPLEM.get(), (c).ix, #ix)

QString Limpo(const QString& texto) { return Nutil::LimparStrToAlphaNumeric(texto); }

void Reportar(ContextoRps& ctx, const QString& texto) {
  if (ctx.FMsgTree) ctx.FMsgTree->add(TnTipoMensagem::ntMsgAviso, texto);
  ctx.FOcorreramErros = true;
}

qint64 CodigoCliente(const ContextoRps& ctx) { return RPS(ctx, ixCODIGOCLIENTE).asInteger(); }

QString Cortar(const QString& texto, int tamanho) { return tamanho > 0 ? texto.left(tamanho) : texto; }

// The first address of a ";" list, at most 80 characters.
QString EmailUnico(const QString& lista) {
  const QStringList partes = Nutil::StrToStrArray(lista, QStringLiteral(";"));
  return (partes.isEmpty() ? QString() : partes.first()).left(80);
}

QVariantList CamposEscritorio(int codigoEscrit, const QString& campos) {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CFGESCRITORIO"), campos,
                                                     QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit});
  return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
}

bool SimNoEscritorio(int codigoEscrit, const char* campo) {
  const QVariant v = CamposEscritorio(codigoEscrit, QString::fromLatin1(campo)).value(0);
  return !v.isNull() && Vdsfuncoes_u::VarToIntDef(v.toString().trimmed(), 0) == 1;
}

}  // namespace

QString TelefoneNoEsquema(const QString& ddd, const QString& numero) {
  return Nutil::SoDigitos(ddd + numero).right(TamanhoTelefone);
}

QString DddNoEsquema(const QString& ddd) { return Nutil::SoDigitos(ddd).right(3); }

QString NumeroTelefoneNoEsquema(const QString& numero, int tamanho) { return Nutil::SoDigitos(numero).right(tamanho); }

QString CepNoEsquema(const QString& texto) {
  QString cep = texto.trimmed();
  cep.remove(u'-').remove(u'.');
  static const QRegularExpression oito(QStringLiteral("^[0-9]{8}$"));
  return oito.match(cep).hasMatch() ? cep : QString();
}

QString TextoNoEsquema(const QString& texto, int tamanho) {
  const QString t = texto.simplified();
  return tamanho > 0 ? t.left(tamanho) : t;
}

QString VerificarTamanho(ContextoRps& ctx, const QString& texto, int tamanho, const char* elemento) {
  const QString t = texto.simplified();
  if (t.length() > tamanho)
    Reportar(ctx, Vdconsts::text("ZuliSRpsTextoLongo", QString::fromLatin1(elemento), tamanho,
                                 static_cast<int>(CodigoCliente(ctx)), t.left(60) + (t.length() > 60 ? "..." : "")));
  return texto;
}

QString PegarInscrFederalEscrit(const ContextoRps& ctx) {
  return Nutil::InscrFederalCanonica(RPS(ctx, ixINSCRFEDERAL).asString());
}

QString PegarRazaoSocialEscrit(const ContextoRps& ctx) {
  const Field& estab = RPS(ctx, ixNOMEESTAB);
  return estab.isNull() ? RPS(ctx, ixServicoNotaNOMEESCRIT).asString() : estab.asString();
}

QString PegarNomeFantasiaEscrit(const ContextoRps& ctx) {
  const Field& f = RPS(ctx, ixServicoNotaNOMEFANTASIAESCRIT);
  return f.isNull() ? PegarRazaoSocialEscrit(ctx) : f.asString();
}

QString PegarCEPPrestador(const ContextoRps& ctx) { return Limpo(RPS(ctx, ixCEPENDERESTAB).asString()); }

QString PegarEmailPrestadorUnico(const ContextoRps& ctx) { return EmailUnico(RPS(ctx, ixEMAILESTAB).asString()); }

QString PegarInscrFederalTomador(ContextoRps& ctx) {
  const QString guardado = RPS(ctx, ixTOMADOR_DOC).asString();
  const QString limpo = Nutil::InscrFederalCanonica(guardado);
  if (!Nutil::ValidarInscrFederal(0, limpo) && !Nutil::ValidarInscrFederal(1, limpo))
    Reportar(ctx, Vdconsts::text("ZuliSRpsCpfCnpjInvalido", CodigoCliente(ctx), guardado));
  return limpo;
}

QString RecusaTomadorComLetras(const ContextoRps& ctx) {
  const QString doc = RPS(ctx, ixTOMADOR_DOC).asString();
  // An invalid number is the client check's to report; one abroad is no CNPJ.
  if (!Nutil::InscrFederalComLetras(doc) || RPS(ctx, ixServicoNotaESTADOBRASIL).asInteger() != 1 ||
      !Nutil::ValidarCNPJ(Nutil::InscrFederalCanonica(doc)))
    return {};
  return Vdconsts::text("ZuliSRpsTxtTomadorComLetras",
                        RPS(ctx, ixSERIENS).asString().trimmed() + u' ' + RPS(ctx, ixNUMERONS).asString(),
                        CodigoCliente(ctx), RPS(ctx, ixTOMADOR_RAZAO).asString().trimmed(),
                        Nutil::FormatarInscrFederal(doc), Nutil::MotivoCnpjAlfanumerico());
}

QString PegarCEPTomador(ContextoRps& ctx) {
  const QString guardado = RPS(ctx, ixCEPENDERCLIENTE).asString();
  const QString cep = CepNoEsquema(guardado);
  if (!cep.isEmpty()) return cep;
  Reportar(ctx, Vdconsts::text("ZuliSRpsCepIncorreto", CodigoCliente(ctx), guardado));
  return Limpo(guardado);
}

QString PegarEnderTomador(ContextoRps& ctx, int tamanho) {
  const Field& lograd = RPS(ctx, ixLOGRADCLIENTE);
  if (lograd.isNull()) Reportar(ctx, Vdconsts::text("ZuliSRpsSemLogradouro", CodigoCliente(ctx)));
  return Cortar(lograd.asString() + u' ' + RPS(ctx, ixENDERECOCLIENTE).asString(), tamanho);
}

QString PegarBairroTomador(ContextoRps& ctx, int tamanho) {
  const QString bairro = RPS(ctx, ixBAIRROENDERCLIENTE).asString();
  if (bairro.trimmed().isEmpty()) Reportar(ctx, Vdconsts::text("ZuliSRpsBairroIncorreto", CodigoCliente(ctx), bairro));
  return Cortar(bairro, tamanho);
}

QString PegarEmailTomador(ContextoRps& ctx, int tamanho) {
  const QString email = RPS(ctx, ixEMAILCLIENTE).asString().trimmed();
  if (email.isEmpty()) Reportar(ctx, Vdconsts::text("ZuliSRpsSemEmail", CodigoCliente(ctx)));
  return Cortar(email, tamanho);
}

QString PegarEmailTomadorUnico(const ContextoRps& ctx) { return EmailUnico(RPS(ctx, ixEMAILCLIENTE).asString()); }

qint64 PegarCodigoRaisMunicipioTomador(ContextoRps& ctx) {
  const qint64 rais = RPS(ctx, ixCODIGOMUNICRAIS).asInteger();
  if (rais == 0)
    Reportar(ctx, Vdconsts::text("ZuliSRpsSemCodigoRais", CodigoCliente(ctx), RPS(ctx, ixNOMEMUNIC).asString(),
                                 RPS(ctx, ixSIGLAESTADO).asString().trimmed()));
  return rais;
}

QString PegarTipoLogradouro(const QString& logradouro) {
  // Whole words only: "TRAVESSA" holds "AV" and "VIADUTO" holds "VIA".
  static const QRegularExpression separador(QStringLiteral("[^\\p{L}\\p{N}]+"));
  const QStringList palavras = logradouro.toUpper().split(separador, Qt::SkipEmptyParts);
  const auto tem = [&palavras](std::initializer_list<const char*> candidatas) {
    for (const char* c : candidatas)
      if (palavras.contains(QString::fromUtf8(c))) return true;
    return false;
  };
  static const struct {
    std::initializer_list<const char*> palavras;
    const char* tipo;
  } regras[] = {
      {{"AVENIDA", "AV"}, "AVENIDA"},
      {{"TRAVESSA", "TRAV"}, "TRAVESSA"},
      {{"VIADUTO"}, "VIADUTO"},
      {{"RUA"}, "RUA"},
      {{"RODOVIA"}, "RODOVIA"},
      {{"RUELA"}, "RUELA"},
      {{"RIO"}, "RIO"},
      {{"SÍTIO", "SITIO"}, "SÍTIO"},
      {{"VALE"}, "VALE"},
      {{"VIA"}, "VIA"},
      {{"VIELA"}, "VIELA"},
      {{"VILA"}, "VILA"},
      {{"VARGEM"}, "VARGEM"},
  };
  if (logradouro.toUpper().contains(QStringLiteral("SUP QUADRA"))) return QStringLiteral("SUP QUADRA");
  for (const auto& r : regras)
    if (tem(r.palavras)) return QString::fromUtf8(r.tipo);
  return QStringLiteral("RUA");
}

namespace {

// The first exception (by its code) with a municipal code of each client of
// the range's notes; a client without one is kept as none.
void LerExcecoesDaFaixa(ContextoRps::LidoDaFaixa& faixa) {
  const QVariantList valores{faixa.escritorio, faixa.serie, faixa.inicio, faixa.fim};
  QHash<qint64, std::optional<ContextoRps::LidoDaFaixa::Excecao>> excecoes;
  QSqlQuery clientes = nDMConexao().ExecuteQuery(
      "SELECT DISTINCT N.CODIGOCLIENTE FROM SERVICONOTA N WHERE N.CODIGOESCRIT = ? AND N.SERIENS = ?"
      " AND N.NUMERONS BETWEEN ? AND ?",
      valores);
  while (clientes.next()) excecoes.insert(clientes.value(0).toLongLong(), std::nullopt);
  const auto e = Nutildb::ExecutarSQL(
      "SELECT SCEI.CODIGOCLIENTE, EI.CODIGOMUNICIPAL, EI.ALIQISS, EI.CFGVALORMINIMOISSRETIDO"
      " FROM SERVICOCONTRATOEXCECAOISS SCEI INNER JOIN EXCECAOISS EI ON SCEI.CODIGOEXCECAOISS = EI.CODIGOEXCECAOISS"
      " WHERE SCEI.CODIGOESCRIT = ? AND EI.CODIGOMUNICIPAL IS NOT NULL AND SCEI.CODIGOCLIENTE IN (SELECT"
      " N.CODIGOCLIENTE FROM SERVICONOTA N WHERE N.CODIGOESCRIT = ? AND N.SERIENS = ? AND N.NUMERONS BETWEEN ? AND ?)"
      " ORDER BY SCEI.CODIGOCLIENTE, EI.CODIGOEXCECAOISS",
      {faixa.escritorio, faixa.escritorio, faixa.serie, faixa.inicio, faixa.fim});
  for (e->first(); !e->eof(); e->next()) {
    auto& atual = excecoes[e->field(0).asInteger()];
    if (atual) continue;
    atual = ContextoRps::LidoDaFaixa::Excecao{e->field(1).asString(), e->field(2).asDecimal(),
                                              e->field(3).asInteger() == 1};
  }
  faixa.excecoes = std::move(excecoes);
}

}  // namespace

void PegarCamposExcecaoIss(ContextoRps& ctx, int codigoEscrit, int codigoCliente, QString& codigoMunicipal,
                           Decimal& aliquotaExcecaoIss) {
  codigoMunicipal.clear();
  aliquotaExcecaoIss = Decimal();
  if (ctx.FLidoDaFaixa && ctx.FLidoDaFaixa->escritorio == codigoEscrit) {
    if (!ctx.FLidoDaFaixa->excecoes) LerExcecoesDaFaixa(*ctx.FLidoDaFaixa);
    const auto it = ctx.FLidoDaFaixa->excecoes->constFind(codigoCliente);
    if (it != ctx.FLidoDaFaixa->excecoes->constEnd()) {
      if (!*it) return;
      codigoMunicipal = (*it)->codigoMunicipal;
      aliquotaExcecaoIss = (*it)->valorMinimo ? ctx.FCfgEscritorio.AliquotaIssPadrao : (*it)->aliquota;
      return;
    }
  }
  const QVariantList valores{codigoCliente, codigoEscrit};
  if (!ctx.FCdsExcecaoIss)
    ctx.FCdsExcecaoIss = Nutildb::ExecutarSQL(
        "SELECT EI.CODIGOMUNICIPAL, EI.ALIQISS, EI.CFGVALORMINIMOISSRETIDO FROM SERVICOCONTRATOEXCECAOISS SCEI"
        " INNER JOIN EXCECAOISS EI ON SCEI.CODIGOEXCECAOISS = EI.CODIGOEXCECAOISS"
        " WHERE SCEI.CODIGOCLIENTE = ? AND SCEI.CODIGOESCRIT = ? AND EI.CODIGOMUNICIPAL IS NOT NULL"
        " ORDER BY EI.CODIGOEXCECAOISS",
        valores);
  else
    Nutildb::RefreshSQL(*ctx.FCdsExcecaoIss, valores);
  Dataset& e = *ctx.FCdsExcecaoIss;
  e.first();
  if (e.isEmpty()) return;
  codigoMunicipal = e.field(QStringLiteral("CODIGOMUNICIPAL")).asString();
  aliquotaExcecaoIss = e.field(QStringLiteral("CFGVALORMINIMOISSRETIDO")).asInteger() == 1
                           ? ctx.FCfgEscritorio.AliquotaIssPadrao
                           : e.field(QStringLiteral("ALIQISS")).asDecimal();
}

Decimal PegarAliquota(ContextoRps& ctx) {
  QString codigo;
  Decimal excecao;
  PegarCamposExcecaoIss(ctx, ctx.FParCodigoEscrit, static_cast<int>(CodigoCliente(ctx)), codigo, excecao);
  const Decimal nota = RPS(ctx, ixALIQISSNOTA).asDecimal();
  if (nota > Decimal()) return nota;
  const Decimal retido = RPS(ctx, ixALIQISSRETIDONOTA).asDecimal();
  if (retido > Decimal()) return retido;
  if (excecao > Decimal()) return excecao;
  return ctx.FCfgEscritorio.AliquotaIssPadrao;
}

Decimal PegarAliquotaIssPadraoEscrit(int codigoEscrit) {
  const QVariantList v = CamposEscritorio(codigoEscrit, QStringLiteral("ALIQUOTAISSPADRAO, COALESCE(ALIQISS, 0)"));
  return Decimal::fromVariant(v.value(0).isNull() ? v.value(1) : v.value(0));
}

bool PegarDeduzirRessarcimentosEscrit(int codigoEscrit) {
  return SimNoEscritorio(codigoEscrit, "DEDUZIRRESSARCIMENTOS");
}

bool PegarSomarDescontosEscrit(int codigoEscrit) { return SimNoEscritorio(codigoEscrit, "SOMARDESCONTOS"); }

QString FormatarCodigoMunicipal(const QString& codigo) {
  if (codigo.contains(u'.')) return codigo;
  switch (codigo.length()) {
    case 2:
      return codigo.left(1) + QStringLiteral(".0") + codigo.mid(1);
    case 3:
      return codigo.left(1) + u'.' + codigo.mid(1);
    case 4:
      return codigo.left(2) + u'.' + codigo.mid(2);
    default:
      return codigo;
  }
}

QString PegarCodigoMunicipal(ContextoRps& ctx, bool formatar) {
  QString codigo;
  Dataset* itens = ctx.curSERVICONOTAITEM.get();
  const int ix = ITEM(ctx, ixCODIGOMUNICIPAL).index();
  for (itens->first(); !itens->eof(); itens->next())
    if (!itens->field(ix).isNull()) {
      codigo = itens->field(ix).asString();
      break;
    }
  if (codigo.trimmed().isEmpty()) {
    Decimal aliquota;
    PegarCamposExcecaoIss(ctx, ctx.FParCodigoEscrit, static_cast<int>(CodigoCliente(ctx)), codigo, aliquota);
  }
  return formatar ? FormatarCodigoMunicipal(codigo) : codigo;
}

QString PegarCodigoMunicipalNumeric(ContextoRps& ctx) {
  return QString::number(Nutil::LimparStrToInteger(PegarCodigoMunicipal(ctx, false), 0));
}

QString PegarCodigoTributacaoMunicipio(ContextoRps& ctx, bool requerido) {
  const QString codigo = COMPL(ctx, ixComplemCODIGOTRIBMUNICSERVICO).asString();
  if (codigo.trimmed().isEmpty() && requerido)
    RelatarProblemaGeracaoRPS(ctx, Vdconsts::text("ZuliSRpsSemCodigoTribMunic"), true);
  return codigo;
}

Decimal PegarValorIss(const ContextoRps& ctx) {
  return ITEM(ctx, ixVALORISS).asDecimal() + ITEM(ctx, ixVALORISSRETIDO).asDecimal();
}

QString PegarTemIssRetido(const ContextoRps& ctx, const QString& valorSim, const QString& valorNao) {
  return ITEM(ctx, ixVALORISSRETIDO).asDecimal() > Decimal() ? valorSim : valorNao;
}

QString ExtraiCodigoTOM(const QString& codigoFederal) {
  return Nutil::PreencherEsquerda(codigoFederal.trimmed().left(4), 4, u'0');
}

QDate PegarDataVencimentoNF(int codigoEscrit, qint64 numeroNS, const QString& serieNS) {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CONTARECEBER"), QStringLiteral("DATAVCTOCR"),
      QStringLiteral("CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"), {codigoEscrit, serieNS, numeroNS});
  return v.isNull() ? QDate() : v.toDate();
}

bool EhZeros(const QString& texto) {
  bool ok = false;
  const qint64 v = texto.trimmed().toLongLong(&ok);
  return ok && v == 0;
}

qint64 PegarCodigoMunicipioPrestacaoServico(const ContextoRps& ctx) {
  const Field& rais = COMPL(ctx, ixComplemCODIGORAIS);
  return rais.isNull() ? RPS(ctx, ixCODIGORAISESCRIT).asInteger() : rais.asInteger();
}

namespace {

QString CodigoIbge(ContextoRps& ctx, const Field& ibge, const Field& rais, const char* elemento) {
  QString visto;
  const QString codigo = zuli::nfse::CodigoMunicipioIbge(ibge.isNull() ? QVariant() : ibge.value(),
                                                         rais.isNull() ? QVariant() : rais.value(), &visto);
  if (!codigo.isEmpty()) return codigo;
  RelatarProblemaGeracaoRPS(ctx, Vdconsts::text("ZuliSRpsCodigoIbgeInvalido", QString::fromLatin1(elemento), visto),
                            true);
  return visto;
}

}  // namespace

QString PegarCodigoIbgePrestacaoServico(ContextoRps& ctx, bool temComplemento, const char* elemento) {
  if (temComplemento) {
    const Field& ibge = COMPL(ctx, ixComplemCODIGOFEDERAL);
    const Field& rais = COMPL(ctx, ixComplemCODIGORAIS);
    if (!ibge.isNull() || !rais.isNull()) return CodigoIbge(ctx, ibge, rais, elemento);
  }
  return CodigoIbge(ctx, RPS(ctx, ixServicoNotaCODIGOFEDERALESCRIT), RPS(ctx, ixCODIGORAISESCRIT), elemento);
}

QString PegarCodigoIbgeEscritorio(ContextoRps& ctx, const char* elemento) {
  return CodigoIbge(ctx, RPS(ctx, ixServicoNotaCODIGOFEDERALESCRIT), RPS(ctx, ixCODIGORAISESCRIT), elemento);
}

QString PegarCodigoIbgeTomador(ContextoRps& ctx, const char* elemento) {
  return CodigoIbge(ctx, RPS(ctx, ixServicoNotaCODIGOFEDERALCLIENTE), RPS(ctx, ixCODIGOMUNICRAIS), elemento);
}

QString PegarUFPrestacaoServico(const ContextoRps& ctx) { return COMPL(ctx, ixComplemSIGLAESTADO).asString(); }

qint64 PegarCodigoPaisPrestacaoServico(const ContextoRps& ctx) { return COMPL(ctx, ixComplemCODIGOPAIS).asInteger(); }

QString PegarCodigoMunicRaisLocalTrib(ContextoRps& ctx, bool requerido) {
  const QString codigo = COMPL(ctx, ixComplemCODIGOMUNICRAISLOCALTRIB).asString();
  if (codigo.trimmed().isEmpty() && requerido)
    RelatarProblemaGeracaoRPS(ctx, Vdconsts::text("ZuliSRpsSemLocalTributacao"), true);
  return codigo;
}

}  // namespace zuli::rps
